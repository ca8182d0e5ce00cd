#include "frontend/core/loop/host_loop.h"

#include <algorithm>

namespace frontend::core {

std::optional<pc::Duration> Earliest(std::optional<pc::Duration> a, std::optional<pc::Duration> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

void HostLoop::Wait(pc::Machine& machine, std::optional<pc::Duration> deadline, bool for_input) {
  const bool delay = !for_input && deadline;
  const bool brief = delay && *deadline - machine.clock().Now() <= Brief_Delay;
  for (;;) {
    const pc::Duration now = clock_.Now();
    port_.Begin_Turn(machine, now);
    // A delay ends exactly at its deadline on the machine's clock, however late the host wakes,
    // so that the speaker keeps the program's timing; the clock catches up at the next wait. A
    // brief one within the run-ahead ends at once, without a wait.
    const bool unheard = !port_.Hears_Speaker();
    const bool same_picture = machine.video().Generation() == presented_;
    const bool ahead = brief && (*deadline - now <= Run_Ahead || (unheard && same_picture));
    // A picture drawn while the machine ran ahead of the host is shown at its time, not before.
    if (!ahead && unheard && !same_picture && machine.clock().Now() > now) {
      waiter_.Wait(machine.clock().Now());
      port_.Take_Input(clock_.Now(), feed_);
      continue;
    }
    if (delay)
      machine.clock().Advance_To(ahead ? *deadline : std::min(now, *deadline));
    else
      machine.clock().Advance_To(now);
    port_.Take_Speaker(machine);
    port_.Present(machine, now, for_input);
    presented_ = machine.video().Generation();
    const bool shown = port_.Page_Shown();
    if (shown) {
      if (feed_.Deliver(machine, port_.Page_Origin())) return;
      if (deadline && machine.clock().Now() >= *deadline) return;
    }
    std::optional<pc::Duration> until;
    // The machine's clock is never behind the host's, so a deadline on it passes at that host
    // time at the latest. A brief delay that must wait waits until the host has caught up, so
    // the next run of them again runs ahead without a wait.
    if (shown && deadline) until = *deadline;
    until = Earliest(until, port_.Next_Turn(machine, now));
    waiter_.Wait(until);
    port_.Take_Input(clock_.Now(), feed_);
  }
}

void HostLoop::Keep_Answering(pc::Machine& machine) {
  const pc::Duration now = clock_.Now();
  if (answered_ && now - *answered_ < Answer_Every) return;
  answered_ = now;
  port_.Begin_Turn(machine, now);
  // A wait that is over at once: only what is there already is taken, and the signals the wait
  // lets in arrive.
  waiter_.Wait(now);
  port_.Take_Input(clock_.Now(), feed_);
}

}  // namespace frontend::core
