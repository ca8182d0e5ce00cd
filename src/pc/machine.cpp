#include "pc/machine.h"

namespace pc {

void Machine::Delay(Duration d) {
  const Duration until = clock_.Now() + d;
  while (clock_.Now() < until) host_->Wait(*this, until, false);
}

void Machine::Count_Loop(long n) {
  if (n > 0) Delay(Count_Loop_Time * n);
}

void Machine::Wait_For_Input(std::optional<Duration> deadline) {
  host_->Wait(*this, deadline, true);
}

}  // namespace pc
