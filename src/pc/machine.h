// The stand-in for the PC: its devices, and the one way the program waits for anything.
#pragma once

#include <optional>

#include "pc/bus_record.h"
#include "pc/char_generator.h"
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
  // One turn of an empty counting loop (`for i := 1 to n do ;`) on the PC this program was
  // written for: a compiled loop of about 25 clocks on a 25 MHz 386. The speaker sweeps time
  // their tones by counting, so this figure is their pitch: a half-period of p counts is
  // 1/(2p) MHz, and the intro's sweeps between 100 and 400 counts run from 5 kHz to 1250 Hz in
  // about 0.3 s each, the quick chirp such a machine made.
  static constexpr Duration Count_Loop_Time = std::chrono::nanoseconds(1000);
  static constexpr std::uint16_t Speaker_Port = 0x61;
  static constexpr std::uint16_t Font_Segment = 0xA000;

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
  CharGenerator& char_generator() { return char_generator_; }
  const Video& video() const { return video_; }
  const Speaker& speaker() const { return speaker_; }
  const Clock& clock() const { return clock_; }
  const Mouse& mouse() const { return mouse_; }
  const CharGenerator& char_generator() const { return char_generator_; }

  // The CPU's port instructions: OUT of a byte, OUT of a word (low byte to `port`, high byte
  // to `port` + 1, as the VGA's index/data pairs take it) and IN of a byte. The character
  // generator's ports and the speaker's port 61h are wired; others read FFh and ignore writes.
  void Out(std::uint16_t port, std::uint8_t value);
  void Out_Word(std::uint16_t port, std::uint16_t value);
  std::uint8_t In(std::uint16_t port);
  // A byte stored into memory at segment:offset. Only the font window at A000h is wired here;
  // the text page has its own calls on the video adapter.
  void Write_Memory(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
  // CLI and STI. Nothing interrupts the stand-in; the flag is kept and recorded.
  void Disable_Interrupts();
  void Enable_Interrupts();
  bool Interrupts_Enabled() const { return interrupts_enabled_; }
  const BusRecord& Bus() const { return bus_; }
  void Clear_Bus_Record() { bus_.Clear(); }

  // Let `d` pass; input that arrives meanwhile stays queued.
  void Delay(Duration d);
  // Count an empty loop n times.
  void Count_Loop(long n);
  // Block until a key or mouse change may have arrived (or `deadline`, if given).
  void Wait_For_Input(std::optional<Duration> deadline = std::nullopt);
  // Between the steps of long work that does not wait: see Host::Keep_Answering.
  void Keep_Answering() { host_->Keep_Answering(*this); }

  Host& host() { return *host_; }

 private:
  Host* host_;
  Video video_;
  Keyboard keyboard_;
  Mouse mouse_;
  Clock clock_;
  Speaker speaker_;
  Heap heap_;
  CharGenerator char_generator_;
  BusRecord bus_;
  bool interrupts_enabled_ = true;
  Duration count_until_{0};
};

}  // namespace pc
