// The PC in a real terminal: shows its page, feeds it keys and mouse, lets its time pass, and
// gives the terminal back as it found it, whichever way the program ends.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/core/ansi/key_decoder.h"
#include "frontend/core/ansi/presentation.h"
#include "frontend/core/ansi/renderer.h"
#include "frontend/core/loop/host_clock.h"
#include "frontend/core/loop/host_loop.h"
#include "frontend/core/loop/input_feed.h"
#include "frontend/core/loop/output_queue.h"
#include "frontend/core/loop/poll_waiter.h"
#include "frontend/core/sound/background_sound.h"
#include "frontend/core/sound/bell_limiter.h"
#include "frontend/core/sound/speaker_output.h"
#include "frontend/core/tty/tty.h"
#include "frontend/terminal/repeat_probe.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace frontend::terminal {

class TerminalHost : public pc::Host, private core::HostPort {
 public:
  explicit TerminalHost(const core::Presentation& presentation, int in_fd = 0, int out_fd = 1);
  // On virtual time, for tests: `clock` passes only when nothing is there to read.
  TerminalHost(const core::Presentation& presentation, int in_fd, int out_fd,
               core::ManualClock& clock);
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
  // Looks for a sound device with `open` once the first picture is on the screen, in the
  // background; until one is there, the bell stands in.
  void Look_For_Sound(core::BackgroundSound::Opener open) { sound_opener_ = std::move(open); }

  void Wait(pc::Machine& machine, std::optional<pc::Duration> deadline, bool for_input) override {
    loop_.Wait(machine, deadline, for_input);
  }
  void Keep_Answering(pc::Machine& machine) override { loop_.Keep_Answering(machine); }

  // Leaves the last picture on the normal screen, the cursor where the program put it, and
  // restores the terminal.
  void Finish(const pc::Machine& machine);

 private:
  TerminalHost(const core::Presentation& presentation, int in_fd, int out_fd,
               std::unique_ptr<core::HostClock> own_clock, core::ManualClock* virtual_clock);

  // Each turn of the loop.
  void Begin_Turn(pc::Machine& machine, pc::Duration now) override;
  void Take_Speaker(pc::Machine& machine) override;
  void Present(pc::Machine& machine, pc::Duration now, bool for_input) override;
  bool Page_Shown() const override { return !too_small_; }
  core::Origin Page_Origin() const override { return layout_.origin; }
  bool Hears_Speaker() const override {
    return !quiet_ && speaker_output_ && speaker_output_->May_Play();
  }
  std::optional<pc::Duration> Next_Turn(const pc::Machine& machine,
                                        pc::Duration now) const override;
  void Take_Input(pc::Duration now, core::InputFeed& feed) override;

  // Output goes through the queue: a terminal that takes it slowly, or that the parent left
  // non-blocking, makes the program wait for it in the loop, never in a write.
  void Write(std::string_view bytes);
  // Queues `bytes` after everything else and waits a while for all of it to go; false if not.
  bool Send_Last(std::string_view bytes);
  std::string Enter_Sequence() const;
  std::string Leave_Sequence() const;
  void Enter_Screen();
  // Asks the terminal what it repeats; until the answers are in (or the limit passes), nothing
  // is, and then what it showed it does.
  void Start_Probe();
  void Give_Up_Probe();
  // Input read from the terminal, to the key decoder (less the probe's answers).
  void Decode(std::string_view bytes);
  // Asks where the cursor is and reads until the answer comes or `limit` passes, throwing away
  // whatever else arrives meanwhile: keys typed during the exit stay out of the shell.
  void Swallow_Input(pc::Duration limit);
  void Relayout(bool always);
  void Handle_Signals();
  void Suspend();
  void Read_Input(bool broken);
  [[noreturn]] void Hang_Up();

  std::unique_ptr<core::HostClock> own_clock_;
  const core::HostClock& clock_;
  core::PollWaiter waiter_;
  std::size_t tty_place_ = 0;
  std::size_t wake_place_ = 0;
  core::OutputQueue out_;
  core::HostLoop loop_;
  core::Presentation presentation_;
  core::Tty tty_;
  core::KeyDecoder decoder_;
  std::optional<RepeatProbe> probe_;
  core::Repeat claimed_repeat_ = core::Repeat::None;  // what the terminal type says it repeats
  pc::Duration probe_until_{0};
  core::TerminalState shown_;
  core::Layout layout_;
  bool active_ = false;
  bool too_small_ = false;
  bool size_known_ = false;
  bool redraw_ = true;
  std::uint64_t shown_generation_ = 0;
  core::SpeakerOutput* speaker_output_ = nullptr;
  bool quiet_ = false;
  core::BackgroundSound::Opener sound_opener_;
  std::unique_ptr<core::BackgroundSound> sound_search_;
  core::BellLimiter bell_;
  std::uint64_t beeps_sounded_ = 0;
  std::vector<core::InputEvent> events_;
};

}  // namespace frontend::terminal
