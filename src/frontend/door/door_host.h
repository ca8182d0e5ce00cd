// The PC for a caller on a bulletin board: its page goes out as an ANSI-BBS terminal shows it
// (code page 437 bytes, 80x25, eight colours with bold for bright) over the connection the
// board handed over, keys come back from it, and the session's rules apply: the caller's time
// runs out, an idle caller is dropped, and a hang-up ends the program at once.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/core/ansi/key_decoder.h"
#include "frontend/core/ansi/presentation.h"
#include "frontend/core/ansi/renderer.h"
#include "frontend/core/loop/host_clock.h"
#include "frontend/core/loop/host_loop.h"
#include "frontend/core/loop/input_feed.h"
#include "frontend/core/loop/output_queue.h"
#include "frontend/core/loop/poll_waiter.h"
#include "frontend/core/sound/bell_limiter.h"
#include "frontend/core/tty/tty.h"
#include "frontend/door/ansi_bbs.h"
#include "frontend/door/caller_screen.h"
#include "frontend/door/cterm_font.h"
#include "frontend/door/session_warnings.h"
#include "frontend/door/telnet.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace frontend::door {

// Where the caller is.
struct Connection {
  int in_fd = 0;
  int out_fd = 1;
  bool telnet = false;  // a telnet socket: 255 doubled, telnet commands taken out
};

struct SessionRules {
  std::optional<pc::Duration> time_left;  // none: no limit
  pc::Duration idle_limit = std::chrono::minutes(10);
  // The caller's character set as the sysop forces it, or as the terminal's answers tell.
  core::CharsetChoice charset = core::CharsetChoice::Automatic;
};

struct DoorTimes {
  // Keys cross a network: an Esc waits longer for the rest of its sequence than in a terminal.
  pc::Duration lone_esc = std::chrono::milliseconds(150);
  // How long after the question an answer still counts as the terminal's.
  pc::Duration answer_wait = std::chrono::seconds(2);
  // How often a caller's screen too small for the page is asked its size again.
  pc::Duration size_recheck = std::chrono::seconds(1);
  // A caller whose terminal takes nothing of what is sent for this long is gone, as on a
  // dropped line.
  pc::Duration stalled_output = std::chrono::seconds(60);
  // How long the last words (a goodbye, the last picture) may take to go out.
  pc::Duration last_words = std::chrono::seconds(2);
};

class DoorHost : public pc::Host, private core::HostPort {
 public:
  DoorHost(const Connection& connection, const SessionRules& rules, DoorTimes times = {});
  // On virtual time, for tests: `clock` passes only when nothing arrives from the caller.
  DoorHost(const Connection& connection, const SessionRules& rules, DoorTimes times,
           core::ManualClock& clock);
  ~DoorHost() override;
  DoorHost(const DoorHost&) = delete;
  DoorHost& operator=(const DoorHost&) = delete;

  // Sets the caller's terminal up and asks what it is. False, with the reason, when the
  // connection cannot be used.
  bool Start(std::string& error);
  // Sends one line of plain text and waits a moment for it to go out: the one line for a caller
  // the door cannot serve, or a closing line below the last picture.
  void Send_Line(std::string_view line);

  void Wait(pc::Machine& machine, std::optional<pc::Duration> deadline, bool for_input) override {
    loop_.Wait(machine, deadline, for_input);
  }
  void Keep_Answering(pc::Machine& machine) override { loop_.Keep_Answering(machine); }

  // Shows the last picture and gives the caller's terminal back to the board: the terminal's own
  // font, autowrap, the cursor shown. Nothing is sent after a hang-up.
  void Finish(const pc::Machine& machine);

  bool Hung_Up() const { return gone_; }
  // Where the door tells the board's log what it learned of the caller's terminal.
  void Set_Log(std::function<void(const std::string&)> log) { log_ = std::move(log); }

 private:
  DoorHost(const Connection& connection, const SessionRules& rules, DoorTimes times,
           std::unique_ptr<core::HostClock> own_clock, core::ManualClock* virtual_clock);

  // Each turn of the loop.
  void Begin_Turn(pc::Machine& machine, pc::Duration now) override;
  void Take_Speaker(pc::Machine& machine) override;
  void Present(pc::Machine& machine, pc::Duration now, bool for_input) override;
  std::optional<pc::Duration> Next_Turn(const pc::Machine& machine,
                                        pc::Duration now) const override;
  void Take_Input(pc::Duration now, core::InputFeed& feed) override;
  // A caller's screen smaller than the page shows a notice instead, and the program waits.
  bool Page_Shown() const override { return !too_small_; }

  using Kind = core::OutputQueue::Kind;
  // Output is queued and goes out as fast as the caller takes it, never blocking the door.
  bool Put(std::string_view bytes, Kind kind);
  void Write(std::string_view bytes);
  void Send_Telnet(std::string_view commands);
  // Waits the last words' time for everything queued to go out; false if it did not.
  bool Send_All();
  [[noreturn]] void Hang_Up();
  [[noreturn]] void Say_Goodbye(std::string_view line);
  std::string Leave_Sequence() const;
  void Show_Page(const pc::Machine& machine);
  void Take_Answers(pc::Duration now);
  void Take_Screen_Answers(pc::Duration now);
  void Choose_Presentation();
  void Fit_To_Screen();
  void Sync_Font(const pc::Machine& machine);
  void Read_Input();
  void Check_Session(pc::Duration now);
  std::optional<pc::Duration> Session_Deadline() const;

  std::unique_ptr<core::HostClock> own_clock_;
  const core::HostClock& clock_;
  core::PollWaiter waiter_;
  std::size_t in_place_ = 0;
  core::OutputQueue out_;
  core::HostLoop loop_;

  Connection connection_;
  SessionRules rules_;
  DoorTimes times_;
  core::Presentation presentation_;
  core::Tty tty_;  // only when the caller is on a local terminal
  bool raw_ = false;
  TelnetInput telnet_;
  core::KeyDecoder decoder_;
  core::TerminalState shown_;
  core::Layout layout_;
  std::uint64_t shown_generation_ = 0;
  bool redraw_ = true;
  bool active_ = false;
  bool gone_ = false;

  enum class Answer { Awaited, Cterm, Other };
  Answer answer_ = Answer::Other;
  pc::Duration asked_at_{0};
  int font_shown_ = 0;  // the slot the terminal shows, 0 for its own font
  bool font_loaded_ = false;
  Font font_sent_{};  // what the door's slot holds
  std::uint64_t font_generation_ = 0;
  bool font_custom_ = false;  // the PC shows other shapes than its ROM's
  Font font_{};

  CallerScreen screen_;
  pc::Duration screen_asked_at_{0};
  bool screen_settled_ = false;  // answered, or the answers' time is over
  bool too_small_ = false;
  std::function<void(const std::string&)> log_;

  core::BellLimiter bell_;
  SessionWarnings warnings_;

  std::string picture_;  // the next picture, made before it is queued whole
  std::string escaped_;  // bytes on the wire's terms
  pc::Duration last_key_{0};
  std::vector<core::InputEvent> events_;
  std::string typed_;
  std::string replies_;  // to the client's telnet option talk
};

}  // namespace frontend::door
