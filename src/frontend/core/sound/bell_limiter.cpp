#include "frontend/core/sound/bell_limiter.h"

namespace frontend::core {

bool BellLimiter::Ring_At(pc::Duration at) {
  if (rung_ && at - last_bell_ < Interval) return false;
  rung_ = true;
  last_bell_ = at;
  return true;
}

bool BellLimiter::Take_Edges(const std::vector<pc::Speaker::Edge>& edges) {
  bool ring = false;
  for (const auto& edge : edges) {
    const bool on = (edge.port61 & 0x03) == 0x03;
    if (on && !tone_on_ && Ring_At(edge.at)) ring = true;
    tone_on_ = on;
  }
  return ring;
}

}  // namespace frontend::core
