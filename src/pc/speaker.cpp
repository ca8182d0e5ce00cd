#include "pc/speaker.h"

#include <algorithm>
#include <utility>

namespace pc {

namespace {
bool Sounds(std::uint8_t port61) {
  return (port61 & (Speaker::Gate_Bit | Speaker::Data_Bit)) ==
         (Speaker::Gate_Bit | Speaker::Data_Bit);
}
}  // namespace

void Speaker::Write_Port61(std::uint8_t v) {
  port61_ = v;
  const Edge edge{clock_.Now(), v, divisor_};
  if (edges_.size() < Max_Pending) {
    edges_.push_back(edge);
    return;
  }
  // Nobody takes them (a front-end without sound): the rest are dropped and counted, but the
  // last one kept always says whether the tone sounds now, so that a tone's end is never lost.
  ++dropped_;
  if (Sounds(edges_.back().port61) != Sounds(v)) edges_.back() = edge;
}

void Speaker::Tone_On(unsigned hz) {
  if (hz == 0) return;
  // The timer's slowest square wave is its largest divisor's, about 18.2 Hz: a lower tone is
  // that one.
  divisor_ = static_cast<std::uint16_t>(std::min(Pit_Hz / hz, 65535.0));
  Write_Port61(port61_ | Gate_Bit | Data_Bit);
}

void Speaker::Tone_Off() {
  Write_Port61(port61_ & static_cast<std::uint8_t>(~(Gate_Bit | Data_Bit)));
}

std::vector<Speaker::Edge> Speaker::Take_Edges() {
  return std::exchange(edges_, {});
}

}  // namespace pc
