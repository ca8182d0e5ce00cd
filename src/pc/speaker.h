// The PC speaker: port 61h (bit 0 gates timer channel 2 onto the speaker, bit 1 is the speaker
// data line) and timer channel 2's square wave. Edges are timestamped for an audio front-end.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/clock.h"

namespace pc {

class Speaker {
 public:
  static constexpr std::uint8_t Gate_Bit = 0x01;
  static constexpr std::uint8_t Data_Bit = 0x02;
  static constexpr double Pit_Hz = 1193182.0;

  struct Edge {
    Duration at;
    std::uint8_t port61;    // the value written
    std::uint16_t divisor;  // channel 2's divisor at that moment
  };

  explicit Speaker(const Clock& clock) : clock_(clock) {}

  std::uint8_t Read_Port61() const { return port61_; }
  void Write_Port61(std::uint8_t v);
  void Set_Channel2_Divisor(std::uint16_t divisor) { divisor_ = divisor; }

  // The tone a console's sound call makes: channel 2 at `hz`, gated onto the speaker.
  void Tone_On(unsigned hz);
  void Tone_Off();
  bool Tone_Playing() const { return (port61_ & (Gate_Bit | Data_Bit)) == (Gate_Bit | Data_Bit); }
  double Tone_Hz() const { return divisor_ ? Pit_Hz / divisor_ : 0.0; }

  // Edges not yet taken by a front-end: at most this many are kept.
  static constexpr std::size_t Max_Pending = 1 << 16;
  std::vector<Edge> Take_Edges();
  std::size_t Pending_Edges() const { return edges_.size(); }
  // Edges dropped since the start for want of room while nobody took them.
  std::uint64_t Dropped_Edges() const { return dropped_; }

 private:
  const Clock& clock_;
  std::uint8_t port61_ = 0x30;
  std::uint16_t divisor_ = 0;
  std::vector<Edge> edges_;
  std::uint64_t dropped_ = 0;
};

}  // namespace pc
