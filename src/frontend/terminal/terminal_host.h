// The PC in a real terminal: shows its page, feeds it keys and mouse, lets its time pass, and
// gives the terminal back as it found it, whichever way the program ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/core/bell_limiter.h"
#include "frontend/core/input_feed.h"
#include "frontend/core/key_decoder.h"
#include "frontend/core/presentation.h"
#include "frontend/core/renderer.h"
#include "frontend/core/speaker_output.h"
#include "frontend/core/tty.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace frontend::terminal {

class TerminalHost : public pc::Host {
 public:
  explicit TerminalHost(const core::Presentation& presentation, int in_fd = 0, int out_fd = 1);
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  // Takes the terminal over. False, with the reason in `error`, when there is none.
  bool Start(std::string& error);
  // Whether the terminal reports the mouse, so the PC gets a mouse driver.
  bool Reports_Mouse() const { return presentation_.mouse; }
  // Where the speaker goes: a sound device when there is one (else the terminal's bell rings
  // for its tones), or nowhere at all when `quiet`.
  void Set_Speaker(core::SpeakerOutput* output, bool quiet) {
    speaker_output_ = output;
    quiet_ = quiet;
  }

  void Wait(pc::Machine& machine, std::optional<pc::Duration> deadline, bool for_input) override;

  // Leaves the last picture on the normal screen, the cursor where the program put it, and
  // restores the terminal.
  void Finish(const pc::Machine& machine);

 private:
  pc::Duration Now() const;
  void Write(std::string_view bytes);
  std::string Enter_Sequence() const;
  std::string Leave_Sequence() const;
  void Enter_Screen();
  // Lowers presentation_.repeat to what the terminal shows it does.
  void Probe_Repeat();
  void Relayout(bool always);
  void Present(const pc::Machine& machine);
  void Handle_Signals();
  void Suspend();
  void Read_Input(bool broken);
  void Take_Speaker(pc::Machine& machine);
  [[noreturn]] void Hang_Up();

  core::Presentation presentation_;
  core::Tty tty_;
  core::KeyDecoder decoder_;
  // A person at a terminal types ahead no more than a paste (which the decoder cuts), and a key
  // can cost the program time (a full field beeps for 150 ms per key): a flood must not keep it
  // busy for minutes, as a PC never had more than its 15 keys to work off.
  static constexpr std::size_t Typed_Ahead = 128;
  core::InputFeed feed_{Typed_Ahead};
  core::TerminalState shown_;
  core::Layout layout_;
  bool active_ = false;
  bool too_small_ = false;
  bool redraw_ = true;
  std::uint64_t shown_generation_ = 0;
  core::SpeakerOutput* speaker_output_ = nullptr;
  bool quiet_ = false;
  core::BellLimiter bell_;
  std::uint64_t beeps_sounded_ = 0;
  pc::Duration start_;
  std::vector<core::InputEvent> events_;
};

}  // namespace frontend::terminal
