#include "frontend/terminal/terminal_host.h"

#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>

#include "frontend/core/ansi/page_surround.h"
#include "frontend/core/tty/tty_signals.h"
#include "frontend/terminal/repeat_probe.h"

namespace frontend::terminal {

namespace signals = core::signals;

namespace {

constexpr pc::Duration Swallow_Limit = std::chrono::milliseconds(100);
// A terminal answers at once, a far one within a few round trips; answers later than this are
// taken for keys.
constexpr pc::Duration Probe_Limit = std::chrono::milliseconds(500);
// How long the last picture and the terminal's settings may take to reach a slow terminal.
constexpr pc::Duration Last_Words = std::chrono::seconds(5);

bool Is_Ctrl_C(const core::InputEvent& e) {
  const auto* key = std::get_if<core::KeyEvent>(&e);
  return key && key->key.character == 3;
}

bool Is_Release(const core::InputEvent& e) {
  const auto* mouse = std::get_if<core::MouseEvent>(&e);
  return mouse && mouse->kind == core::MouseEvent::Kind::Release;
}

}  // namespace

TerminalHost::TerminalHost(const core::Presentation& presentation, int in_fd, int out_fd)
    : TerminalHost(presentation, in_fd, out_fd, std::make_unique<core::MonotonicClock>(), nullptr) {
}

TerminalHost::TerminalHost(const core::Presentation& presentation, int in_fd, int out_fd,
                           core::ManualClock& clock)
    : TerminalHost(presentation, in_fd, out_fd, nullptr, &clock) {}

TerminalHost::TerminalHost(const core::Presentation& presentation, int in_fd, int out_fd,
                           std::unique_ptr<core::HostClock> own_clock,
                           core::ManualClock* virtual_clock)
    : own_clock_(std::move(own_clock)),
      clock_(own_clock_ ? *own_clock_ : *virtual_clock),
      waiter_(clock_, virtual_clock),
      tty_place_(waiter_.Watch(in_fd, POLLIN)),
      // The user sees the terminal: however slowly it takes the pictures, it is never given up.
      out_(out_fd, waiter_, clock_, {}),
      loop_(clock_, waiter_, *this),
      presentation_(presentation),
      tty_(in_fd, out_fd),
      decoder_(presentation.charset == core::Charset::Utf8) {}

TerminalHost::~TerminalHost() {
  if (!active_) return;
  signals::Arm(false);
  Send_Last(Leave_Sequence());
  tty_.Restore_Settings();
  signals::Uninstall();
}

bool TerminalHost::Start(std::string& error) {
  if (!tty_.Is_Terminal()) {
    error = "needs a terminal: standard input and output must be one";
    return false;
  }
  if (!presentation_.full_screen) {
    error = "needs a terminal with ANSI cursor movement and colours, not this TERM";
    return false;
  }
  if (!tty_.Enter_Raw()) {
    error = "cannot set up the terminal";
    return false;
  }
  signals::Install(tty_.Out(), tty_.Saved_Settings(), Leave_Sequence());
  wake_place_ = waiter_.Watch(signals::Wake_Fd(), POLLIN);
  active_ = true;
  Write(Enter_Sequence());
  if (presentation_.repeat != core::Repeat::None) Start_Probe();
  shown_.Forget_All();
  Relayout(true);
  signals::Arm(true);
  return true;
}

void TerminalHost::Start_Probe() {
  probe_.emplace(presentation_.charset);
  claimed_repeat_ = presentation_.repeat;
  // The pictures do not wait for the answers: until they are in, nothing is repeated.
  presentation_.repeat = core::Repeat::None;
  Write(probe_->Query());
  probe_until_ = clock_.Now() + Probe_Limit;
}

void TerminalHost::Decode(std::string_view bytes) {
  if (!probe_) {
    decoder_.Feed(bytes, clock_.Now(), events_);
    return;
  }
  // The answers come in among the keys; the keys are the program's, in order.
  const bool done = probe_->Take(bytes);
  decoder_.Feed(done ? probe_->Other_Input() : probe_->Take_Other_Input(), clock_.Now(), events_);
  if (!done) return;
  presentation_.repeat = std::min(claimed_repeat_, probe_->Result());
  probe_.reset();
}

void TerminalHost::Give_Up_Probe() {
  // No answer in time: nothing is repeated, and what was held back as the start of one is input.
  decoder_.Feed(probe_->Other_Input(), clock_.Now(), events_);
  probe_.reset();
}

std::string TerminalHost::Enter_Sequence() const {
  std::string s;
  if (presentation_.alternate_screen) s += "\x1b[?1049h";
  s += "\x1b[?7l";  // no autowrap: writing the last column must not scroll
  if (presentation_.mouse) s += "\x1b[?1000h\x1b[?1003h\x1b[?1006h";
  if (presentation_.bracketed_paste) s += "\x1b[?2004h";
  if (presentation_.meta_sends_escape) s += "\x1b[?1036s\x1b[?1036h";
  return s;
}

std::string TerminalHost::Leave_Sequence() const {
  std::string s = "\x18";  // cancels a sequence cut short by a signal
  if (presentation_.mouse) s += "\x1b[?1006l\x1b[?1003l\x1b[?1000l";
  if (presentation_.bracketed_paste) s += "\x1b[?2004l";
  if (presentation_.meta_sends_escape) s += "\x1b[?1036r";
  s += "\x1b[0m";
  s += presentation_.cursor_shapes == core::CursorShapes::Decscusr ? "\x1b[0 q" : "\x1b[?0c";
  s += "\x1b[?7h\x1b[?25h";
  s += presentation_.alternate_screen ? "\x1b[?1049l" : "\x1b[H\x1b[2J";
  return s;
}

void TerminalHost::Write(std::string_view bytes) {
  out_.Put(bytes, core::OutputQueue::Kind::Aside);
  if (out_.Gone()) Hang_Up();
}

bool TerminalHost::Send_Last(std::string_view bytes) {
  return out_.Put(bytes, core::OutputQueue::Kind::Closing) && out_.Flush(clock_.Now() + Last_Words);
}

void TerminalHost::Hang_Up() {
  // Nobody is there any more; whatever can be put back is, and the program ends as a hang-up
  // ends it.
  signals::Die_By(SIGHUP);
}

void TerminalHost::Enter_Screen() {
  tty_.Enter_Raw();
  Write(Enter_Sequence());
  shown_.Forget_All();
  Relayout(true);
}

void TerminalHost::Relayout(bool always) {
  // A terminal that does not know its size (0x0) is taken for the page's own, until it says.
  const std::optional<core::TerminalSize> known = tty_.Size();
  const core::TerminalSize size =
      known.value_or(core::TerminalSize{pc::Video::Columns, pc::Video::Rows});
  const bool same =
      known && size_known_ && size.columns == layout_.columns && size.rows == layout_.rows;
  size_known_ = known.has_value();
  if (!always && same) return;
  layout_.columns = size.columns;
  layout_.rows = size.rows;
  too_small_ = size.columns < pc::Video::Columns || size.rows < pc::Video::Rows;
  if (too_small_) {
    Write(core::Render_Too_Small(size.columns, size.rows));
    shown_.Forget_All();
    shown_.cursor_visible = 0;
    return;
  }
  layout_.origin = {(size.columns - pc::Video::Columns) / 2, (size.rows - pc::Video::Rows) / 2};
  Write(core::Render_Surround(layout_, presentation_));
  shown_.Forget_Screen();
  redraw_ = true;
}

void TerminalHost::Present(pc::Machine& machine, pc::Duration, bool) {
  // A terminal slower than the page changes shows the latest page once it has taken the last.
  if (too_small_ || !out_.Ready_For_Picture()) return;
  const pc::Video& video = machine.video();
  if (!redraw_ && video.Generation() == shown_generation_) return;
  redraw_ = false;
  shown_generation_ = video.Generation();
  const std::string out =
      core::Render(shown_, video.Text_Page(), core::Cursor_Of(video), presentation_, layout_);
  if (!out.empty() && !out_.Put(out, core::OutputQueue::Kind::Picture)) {
    if (out_.Gone()) Hang_Up();
    // Too big for the room kept for it: drawn afresh once that room is there.
    shown_.Forget_All();
    redraw_ = true;
  }
  if (sound_opener_ && !quiet_) {
    sound_search_ = std::make_unique<core::BackgroundSound>(std::move(sound_opener_));
    speaker_output_ = sound_search_.get();
    sound_opener_ = nullptr;
  }
}

void TerminalHost::Take_Speaker(pc::Machine& machine) {
  if (quiet_) {
    machine.speaker().Take_Edges();
    beeps_sounded_ = machine.keyboard().Full_Beeps();
    return;
  }
  // A terminal has no speaker: without a sound device a tone that starts is its bell, and so
  // is the BIOS's beep for a key with no room, at most a few times a second however fast they
  // come.
  bool ring = false;
  if (machine.keyboard().Full_Beeps() != beeps_sounded_) {
    beeps_sounded_ = machine.keyboard().Full_Beeps();
    ring = bell_.Ring_At(machine.clock().Now());
  }
  if (speaker_output_ && speaker_output_->Ready()) {
    speaker_output_->Play(machine.speaker().Take_Edges(), machine.clock().Now());
  } else if (machine.speaker().Pending_Edges() != 0) {
    if (bell_.Take_Edges(machine.speaker().Take_Edges())) ring = true;
  }
  if (ring) Write("\a");
}

void TerminalHost::Suspend() {
  signals::Arm(false);
  Send_Last(Leave_Sequence());
  tty_.Restore_Settings();
  signals::Stop_Self();
  // Continued: the shell may have changed the terminal meanwhile; set it up afresh.
  Enter_Screen();
  signals::Arm(true);
}

void TerminalHost::Handle_Signals() {
  bool resumed = false;
  std::vector<int> noted = signals::Take_Noted();
  for (std::size_t i = 0; i < noted.size(); ++i) {
    const int sig = noted[i];
    if (sig == SIGWINCH) {
      Relayout(false);
    } else if (sig == SIGTSTP) {
      Suspend();
      resumed = true;
      // The SIGCONT that woke the program is noted by now; the screen is already set up for it.
      const std::vector<int> meanwhile = signals::Take_Noted();
      noted.insert(noted.end(), meanwhile.begin(), meanwhile.end());
    } else if (sig == SIGCONT && !resumed) {
      Enter_Screen();
      resumed = true;
    }
  }
}

void TerminalHost::Read_Input(bool broken) {
  char buffer[4096];
  const long n = tty_.Read(buffer, sizeof buffer);
  // Nothing there after all; but a terminal that reports an error must not be polled forever.
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && !broken) return;
  if (n <= 0) Hang_Up();  // end of input, or the terminal is gone
  Decode(std::string_view(buffer, static_cast<std::size_t>(n)));
}

void TerminalHost::Begin_Turn(pc::Machine&, pc::Duration) {
  // A signal noted while the program was busy wakes the next wait at once.
  if (waiter_.Ready(wake_place_) & POLLIN) Handle_Signals();
}

std::optional<pc::Duration> TerminalHost::Next_Turn(const pc::Machine& machine,
                                                    pc::Duration now) const {
  std::optional<pc::Duration> next = decoder_.Deadline();
  if (probe_) next = core::Earliest(next, probe_until_);
  if (speaker_output_ && speaker_output_->Ready() && !quiet_) {
    // The sound's own times are the machine's, which may be ahead of the host's.
    const pc::Duration lead = machine.clock().Now() - now;
    if (const auto again = speaker_output_->Next_Call(machine.clock().Now()))
      next = core::Earliest(next, *again - lead);
  }
  return next;
}

void TerminalHost::Take_Input(pc::Duration now, core::InputFeed& feed) {
  if (waiter_.Failed()) Hang_Up();
  out_.After_Wait();
  if (out_.Gone()) Hang_Up();
  const short ready = waiter_.Ready(tty_place_);
  if (ready & (POLLIN | POLLHUP | POLLERR | POLLNVAL))
    Read_Input((ready & (POLLERR | POLLNVAL)) != 0);
  if (probe_ && now >= probe_until_) Give_Up_Probe();
  decoder_.Expire(now, events_);
  for (const core::InputEvent& e : events_) {
    if (too_small_ && Is_Ctrl_C(e)) signals::Die_By(SIGINT);
    // Nobody can see the page, so clicks and moves are not meant for it; but a button let go is
    // up, and keys wait, as in the PC's keyboard buffer, until the page shows again.
    if (!too_small_ || !std::holds_alternative<core::MouseEvent>(e) || Is_Release(e)) feed.Add(e);
  }
  events_.clear();
}

void TerminalHost::Swallow_Input(pc::Duration limit) {
  if (!Send_Last("\x1b[6n")) return;
  const pc::Duration until = clock_.Now() + limit;
  std::string seen;
  while (clock_.Now() < until) {
    const short ready = waiter_.Wait_For(tty_place_, until);
    if (waiter_.Failed() || (ready & (POLLERR | POLLHUP | POLLNVAL))) break;
    if (!(ready & POLLIN)) continue;
    char buffer[256];
    const long n = tty_.Read(buffer, sizeof buffer);
    if (n <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(n));
    // The answer is CSI row ; column R.
    const auto r = seen.rfind('R');
    const auto csi = seen.rfind("\x1b[", r);
    if (r != std::string::npos && csi != std::string::npos && seen.find(';', csi) < r) break;
  }
  tty_.Discard_Input();
}

void TerminalHost::Finish(const pc::Machine& machine) {
  if (!active_) return;
  signals::Arm(false);
  std::string out = Leave_Sequence();
  const pc::Video& video = machine.video();
  out += core::Render_Exit_Picture(video.Text_Page(), core::Cursor_Of(video), presentation_,
                                   layout_.columns);
  if (Send_Last(out)) Swallow_Input(Swallow_Limit);
  tty_.Restore_Settings();
  signals::Uninstall();
  active_ = false;
}

}  // namespace frontend::terminal
