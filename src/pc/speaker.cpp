#include "pc/speaker.h"

#include <utility>

namespace pc {

void Speaker::Write_Port61(std::uint8_t v) {
  port61_ = v;
  // Keep memory bounded when nobody listens: a front-end without sound never takes edges.
  constexpr std::size_t Max_Pending = 1 << 16;
  if (edges_.size() < Max_Pending) edges_.push_back({clock_.Now(), v, divisor_});
}

void Speaker::Tone_On(unsigned hz) {
  if (hz == 0) return;
  divisor_ = static_cast<std::uint16_t>(Pit_Hz / hz);
  Write_Port61(port61_ | Gate_Bit | Data_Bit);
}

void Speaker::Tone_Off() {
  Write_Port61(port61_ & static_cast<std::uint8_t>(~(Gate_Bit | Data_Bit)));
}

std::vector<Speaker::Edge> Speaker::Take_Edges() {
  return std::exchange(edges_, {});
}

}  // namespace pc
