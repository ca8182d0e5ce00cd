#include "frontend/core/sound/bell_limiter.h"

namespace frontend::core {

bool BellLimiter::Ring_At(pc::Duration at) {
  if (rung_ && at - last_bell_ < Interval) return false;
  rung_ = true;
  last_bell_ = at;
  return true;
}

bool BellLimiter::Take_Edges(const std::vector<pc::Speaker::Edge>& edges) {
  // The timer's tone reaches the speaker only with both the gate and the data bit set.
  constexpr std::uint8_t Tone_Bits = pc::Speaker::Gate_Bit | pc::Speaker::Data_Bit;
  bool ring = false;
  for (const auto& edge : edges) {
    const bool on = (edge.port61 & Tone_Bits) == Tone_Bits;
    if (on && !tone_on_ && Ring_At(edge.at)) ring = true;
    tone_on_ = on;
  }
  return ring;
}

}  // namespace frontend::core
