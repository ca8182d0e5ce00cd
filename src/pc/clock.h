// The PC's sense of time: a monotonic clock the front-end moves forward, and the BIOS tick count
// (0040:006C) derived from it at the timer's 1193182/65536 Hz.
#pragma once

#include <chrono>
#include <cstdint>

namespace pc {

using Duration = std::chrono::nanoseconds;

class Clock {
 public:
  Duration Now() const { return now_; }
  // Front-ends move time forward; it never goes back.
  void Advance_To(Duration t) {
    if (t > now_) now_ = t;
  }
  void Advance(Duration d) { Advance_To(now_ + d); }
  std::uint32_t Bios_Ticks() const;

 private:
  Duration now_{0};
};

}  // namespace pc
