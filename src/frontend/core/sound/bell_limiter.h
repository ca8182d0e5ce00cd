// A terminal has a bell, not a speaker: a tone that starts rings it, at most four times a second
// however fast the tones come, so a tune does not turn into a din.
#pragma once

#include <vector>

#include "pc/clock.h"
#include "pc/speaker.h"

namespace frontend::core {

class BellLimiter {
 public:
  static constexpr pc::Duration Interval = std::chrono::milliseconds(250);

  // Whether a bell wanted at `at` rings; one that rings counts towards the limit.
  bool Ring_At(pc::Duration at);
  // Whether the speaker's edges start a tone that rings the bell.
  bool Take_Edges(const std::vector<pc::Speaker::Edge>& edges);

 private:
  bool tone_on_ = false;
  bool rung_ = false;
  pc::Duration last_bell_{0};
};

}  // namespace frontend::core
