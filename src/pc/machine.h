// The stand-in for the PC: its devices, and the one way the program waits for anything.
#pragma once

#include <optional>

#include "pc/clock.h"
#include "pc/heap.h"
#include "pc/host.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/speaker.h"
#include "pc/video.h"

namespace pc {

class Machine {
 public:
  // One turn of an empty counting loop on the PC this program was written for (about a 33 MHz
  // 386): the speaker sweeps time their tones by counting.
  static constexpr Duration Count_Loop_Time = std::chrono::nanoseconds(1000);

  explicit Machine(Host& host) : host_(&host), speaker_(clock_) {}
  // One machine per program: its devices refer to each other, and everything refers to it.
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Video& video() { return video_; }
  Keyboard& keyboard() { return keyboard_; }
  Mouse& mouse() { return mouse_; }
  Clock& clock() { return clock_; }
  Speaker& speaker() { return speaker_; }
  Heap& heap() { return heap_; }
  const Video& video() const { return video_; }

  // Let `d` pass; input that arrives meanwhile stays queued.
  void Delay(Duration d);
  // Count an empty loop n times.
  void Count_Loop(long n);
  // Block until a key or mouse change may have arrived (or `deadline`, if given).
  void Wait_For_Input(std::optional<Duration> deadline = std::nullopt);

  Host& host() { return *host_; }

 private:
  Host* host_;
  Video video_;
  Keyboard keyboard_;
  Mouse mouse_;
  Clock clock_;
  Speaker speaker_;
  Heap heap_;
};

}  // namespace pc
