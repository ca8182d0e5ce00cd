#include "frontend/door/door_host.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "frontend/core/tty/tty_signals.h"
#include "frontend/door/hang_up_signals.h"
#include "pc/program_end.h"
#include "pc/rom_font.h"

namespace frontend::door {

namespace {

bool Is_Gone_Error(int error) {
  return error != EAGAIN && error != EWOULDBLOCK && error != EINTR;
}

core::OutputQueue::Limits Output_Limits(const DoorTimes& times) {
  core::OutputQueue::Limits limits;
  limits.stall = times.stalled_output;
  return limits;
}

std::string Idle_Message(pc::Duration limit) {
  const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(limit).count();
  return "No key for " + std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes") +
         ": the door closes. Goodbye!";
}

}  // namespace

DoorHost::DoorHost(const Connection& connection, const SessionRules& rules, DoorTimes times)
    : DoorHost(connection, rules, times, std::make_unique<core::MonotonicClock>(), nullptr) {}

DoorHost::DoorHost(const Connection& connection, const SessionRules& rules, DoorTimes times,
                   core::ManualClock& clock)
    : DoorHost(connection, rules, times, nullptr, &clock) {}

DoorHost::DoorHost(const Connection& connection, const SessionRules& rules, DoorTimes times,
                   std::unique_ptr<core::HostClock> own_clock, core::ManualClock* virtual_clock)
    : own_clock_(std::move(own_clock)),
      clock_(own_clock_ ? *own_clock_ : *virtual_clock),
      waiter_(clock_, virtual_clock, hang_up_signals::Wait_Mask()),
      in_place_(waiter_.Watch(connection.in_fd, POLLIN)),
      out_(connection.out_fd, waiter_, clock_, Output_Limits(times)),
      loop_(clock_, waiter_, *this),
      connection_(connection),
      rules_(rules),
      times_(times),
      presentation_(Ansi_Bbs_Presentation()),
      tty_(connection.in_fd, connection.out_fd),
      telnet_(connection.telnet),
      decoder_(false, {.lone_esc = times.lone_esc}, core::KeySet::AnsiBbs),
      warnings_(rules.time_left, rules.idle_limit, pc::Duration{0}) {}

DoorHost::~DoorHost() {
  if (raw_) {
    core::signals::Arm(false);
    tty_.Restore_Settings();
    core::signals::Uninstall();
  }
}

bool DoorHost::Start(std::string& error) {
  const int out_flags = ::fcntl(connection_.out_fd, F_GETFL);
  if (::fcntl(connection_.in_fd, F_GETFL) == -1 || out_flags == -1) {
    error = "the caller's connection is not open";
    return false;
  }
  // A caller who hangs up must end the program as a hang-up, not kill it with SIGPIPE.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, nullptr);
  // A sysop trying the door out on a terminal types into it as a caller would.
  if (!connection_.telnet && ::isatty(connection_.in_fd) == 1) raw_ = tty_.Enter_Raw();
  if (raw_) {
    // Any signal that ends the door puts the sysop's terminal back as it was, as in terminal
    // mode; the board's hang-up signals still end it as a hang-up.
    core::signals::Install(connection_.out_fd, tty_.Saved_Settings(), Leave_Sequence(),
                           {SIGHUP, SIGTERM});
    core::signals::Arm(true);
  }
  active_ = true;
  last_key_ = clock_.Now();
  warnings_ = SessionWarnings(rules_.time_left, rules_.idle_limit, clock_.Now());
  // The client is put in character mode first, so the first keys already come one by one.
  Send_Telnet(telnet_.Opening());
  // The question goes before the clearing: a reader that does not know it may take the bytes
  // after it as part of it, and the clearing puts such a reader right again.
  Write(Device_Attributes_Query);
  Write(screen_.First_Questions());
  decoder_.Expect_Cursor_Reports(screen_.Awaited());
  Write("\x1b[0m\x1b[?7l\x1b[2J\x1b[H");
  Choose_Presentation();
  answer_ = Answer::Awaited;
  asked_at_ = screen_asked_at_ = clock_.Now();
  shown_.Forget_All();
  return true;
}

void DoorHost::Send_Line(std::string_view line) {
  if (gone_) return;
  Put(std::string(line) + "\r\n", Kind::Closing);
  Send_All();
}

std::string DoorHost::Leave_Sequence() const {
  std::string s = "\x1b[0m";
  if (font_shown_ != 0) s += Font_Select(0);
  s += "\x1b[?7h\x1b[?25h";
  return s;
}

bool DoorHost::Put(std::string_view bytes, Kind kind) {
  std::string_view wire = bytes;
  if (connection_.telnet) {
    escaped_.clear();
    Append_Telnet_Escaped(escaped_, bytes);
    wire = escaped_;
  }
  return out_.Put(wire, kind);
}

bool DoorHost::Send_All() {
  return out_.Flush(clock_.Now() + times_.last_words, [] { return hang_up_signals::Requested(); });
}

void DoorHost::Write(std::string_view bytes) {
  if (gone_) Hang_Up();
  // Beside the pictures: a bell, the opening. With no room left, the caller takes nothing and
  // misses nothing that matters.
  Put(bytes, Kind::Aside);
  if (out_.Gone()) Hang_Up();
}

void DoorHost::Send_Telnet(std::string_view commands) {
  if (commands.empty()) return;
  if (gone_) Hang_Up();
  // As they are: they are telnet, not picture bytes. A caller who asks faster than they read
  // is answered no further, and hung up on once they take nothing at all.
  out_.Put(commands, Kind::Aside);
  if (out_.Gone()) Hang_Up();
}

void DoorHost::Hang_Up() {
  // Nobody is there to see anything more; what the program saved is complete, since saving never
  // waits for the caller.
  gone_ = true;
  pc::End_Program(0);
}

void DoorHost::Say_Goodbye(std::string_view line) {
  if (gone_) Hang_Up();
  Put("\x1b[0m\x1b[2J\x1b[H" + std::string(line) + "\r\n" + Leave_Sequence(), Kind::Closing);
  active_ = false;
  if (!Send_All()) gone_ = true;
  pc::End_Program(0);
}

void DoorHost::Show_Page(const pc::Machine& machine) {
  const pc::Video& video = machine.video();
  if (!redraw_ && video.Generation() == shown_generation_) return;
  redraw_ = false;
  shown_generation_ = video.Generation();
  pc::Video::Page page = video.Text_Page();
  warnings_.Lay_Over(page);
  picture_ += core::Render(shown_, page, core::Cursor_Of(video), presentation_, layout_);
}

void DoorHost::Take_Answers(pc::Duration now) {
  for (const std::string& answer : decoder_.Take_Device_Attributes()) {
    if (answer_ != Answer::Awaited) break;
    const auto version = Cterm_Version(answer);
    answer_ = version && Takes_Fonts(*version) ? Answer::Cterm : Answer::Other;
    if (answer_ == Answer::Cterm) Choose_Presentation();
  }
  if (answer_ == Answer::Awaited && now - asked_at_ >= times_.answer_wait) answer_ = Answer::Other;
  Take_Screen_Answers(now);
}

void DoorHost::Take_Screen_Answers(pc::Duration now) {
  const CallerScreen::Charset charset = screen_.Character_Set();
  for (const auto& report : decoder_.Take_Cursor_Reports())
    screen_.Take_Report(report.row, report.column);
  if (screen_.Character_Set() != charset) Choose_Presentation();
  const bool changed = screen_.Take_Change();
  if (changed) Fit_To_Screen();
  const bool answered = screen_.Awaited() == 0;
  if (!answered && now - screen_asked_at_ >= times_.answer_wait) {
    // A report that comes later is a key after all.
    screen_.Forget_Questions();
    decoder_.Expect_Cursor_Reports(0);
  }
  if (!screen_settled_ && (answered || now - screen_asked_at_ >= times_.answer_wait)) {
    screen_settled_ = true;
    if (log_) log_(screen_.Describe());
  } else if (changed && screen_settled_ && log_) {
    log_("now " + screen_.Describe());
  }
  // A terminal too small for the page is asked again now and then whether it has grown: not
  // every caller's terminal says so by itself.
  if (too_small_ && screen_.Awaited() == 0 && now - screen_asked_at_ >= times_.size_recheck) {
    Write(screen_.Size_Question());
    decoder_.Expect_Cursor_Reports(screen_.Awaited());
    screen_asked_at_ = now;
  }
}

// The ANSI-BBS stream, or CTerm's for a terminal that answered as CTerm; in UTF-8 for a caller
// whose terminal showed a UTF-8 character as one (a CTerm keeps code page 437 and its fonts),
// or as the sysop says.
void DoorHost::Choose_Presentation() {
  const bool cterm = answer_ == Answer::Cterm;
  const bool utf8 = rules_.charset == core::CharsetChoice::Utf8 ||
                    (rules_.charset == core::CharsetChoice::Automatic && !cterm &&
                     screen_.Character_Set() == CallerScreen::Charset::Utf8);
  const bool was_utf8 = presentation_.charset == core::Charset::Utf8;
  presentation_ = cterm ? Cterm_Presentation() : Ansi_Bbs_Presentation();
  if (utf8) presentation_.charset = core::Charset::Utf8;
  decoder_.Set_Utf8(utf8);
  if (utf8 != was_utf8 && active_ && !too_small_) {
    // What is on the screen went out in the other character set.
    Write("\x1b[0m\x1b[2J");
    shown_.Forget_Screen();
    redraw_ = true;
  }
}

// As in a terminal too small for the page: the notice until the caller's screen is large
// enough, then the page afresh.
void DoorHost::Fit_To_Screen() {
  const CallerScreen::Size size = screen_.Current();
  if (!screen_.Fits()) {
    Write(core::Render_Too_Small(size.columns, size.rows));
    shown_.Forget_All();
    shown_.cursor_visible = 0;
    too_small_ = true;
    return;
  }
  layout_.columns = size.columns;
  layout_.rows = size.rows;
  if (!too_small_) return;
  too_small_ = false;
  Write("\x1b[0m\x1b[2J");
  shown_.Forget_Screen();
  redraw_ = true;
}

void DoorHost::Sync_Font(const pc::Machine& machine) {
  const pc::CharGenerator& generator = machine.char_generator();
  if (generator.Font_Generation() != font_generation_) {
    font_generation_ = generator.Font_Generation();
    font_custom_ = false;
    for (int code = 0; code < 256; ++code) {
      const pc::Glyph glyph = generator.Glyph_Of(static_cast<std::uint8_t>(code));
      std::copy(glyph.begin(), glyph.end(), font_.begin() + code * pc::Glyph_Rows);
      if (glyph != pc::Rom_Font()[static_cast<std::size_t>(code)]) font_custom_ = true;
    }
  }
  if (answer_ != Answer::Cterm) return;
  if (font_custom_) {
    if (!font_loaded_ || font_sent_ != font_) {
      picture_ += Font_Load(Font_Slot, font_);
      font_sent_ = font_;
      font_loaded_ = true;
      font_shown_ = 0;  // select it afresh, so the new shapes show
    }
    if (font_shown_ != Font_Slot) picture_ += Font_Select(Font_Slot);
    font_shown_ = Font_Slot;
  } else if (font_shown_ != 0) {
    picture_ += Font_Select(0);
    font_shown_ = 0;
  }
}

void DoorHost::Present(pc::Machine& machine, pc::Duration, bool for_input) {
  // A caller who takes the page slower than it changes sees the latest one when ready for it,
  // not every one in between: what is queued stays one picture at most.
  if (gone_ || too_small_ || !out_.Ready_For_Picture()) return;
  picture_.clear();
  Show_Page(machine);
  // A font costs kilobytes on the wire: it goes when the program waits for the caller, so a
  // load is sent once it is complete, and after the picture, which the caller can read in the
  // terminal's own font meanwhile.
  if (for_input) Sync_Font(machine);
  if (picture_.empty()) return;
  // The room kept for a picture is many times the largest the page makes, so one that does
  // not fit is a caller who takes nothing.
  if (!Put(picture_, Kind::Picture) || out_.Gone()) Hang_Up();
}

void DoorHost::Take_Speaker(pc::Machine& machine) {
  if (machine.speaker().Pending_Edges() == 0) return;
  // The caller's terminal has a bell, not a speaker.
  if (bell_.Take_Edges(machine.speaker().Take_Edges())) {
    Write(Ring_Bell(shown_, presentation_));
    redraw_ = true;  // the cell an art viewer drew the bell on
  }
}

void DoorHost::Read_Input() {
  char buffer[4096];
  ssize_t n;
  do {
    n = ::read(connection_.in_fd, buffer, sizeof buffer);
  } while (n < 0 && errno == EINTR);
  if (n < 0 && !Is_Gone_Error(errno)) return;
  if (n <= 0) Hang_Up();  // end of input, a closed socket, a reset connection
  typed_.clear();
  replies_.clear();
  telnet_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), typed_, replies_);
  Send_Telnet(replies_);
  if (const auto size = telnet_.Take_Window_Size())
    screen_.Take_Window_Size(size->columns, size->rows);
  if (!typed_.empty()) decoder_.Feed(typed_, clock_.Now(), events_);
}

std::optional<pc::Duration> DoorHost::Session_Deadline() const {
  pc::Duration end = last_key_ + rules_.idle_limit;
  if (rules_.time_left) end = std::min(end, *rules_.time_left);
  return end;
}

void DoorHost::Check_Session(pc::Duration now) {
  if (rules_.time_left && now >= *rules_.time_left)
    Say_Goodbye("Your time on the board is up for this call. Goodbye!");
  if (now >= last_key_ + rules_.idle_limit) Say_Goodbye(Idle_Message(rules_.idle_limit));
  // A warning before either: the bell, and its notice over the page for a few seconds.
  const bool shown = warnings_.Showing();
  if (warnings_.Check(now, last_key_)) {
    Write(Ring_Bell(shown_, presentation_));
    redraw_ = true;
  }
  if (warnings_.Showing() != shown) redraw_ = true;
}

void DoorHost::Begin_Turn(pc::Machine&, pc::Duration now) {
  if (hang_up_signals::Requested()) Hang_Up();
  if (out_.Stalled(now)) Hang_Up();
  Check_Session(now);
}

std::optional<pc::Duration> DoorHost::Next_Turn(const pc::Machine&, pc::Duration) const {
  std::optional<pc::Duration> next = core::Earliest(decoder_.Deadline(), Session_Deadline());
  if (answer_ == Answer::Awaited) next = core::Earliest(next, asked_at_ + times_.answer_wait);
  if (!screen_settled_ || screen_.Awaited() > 0)
    next = core::Earliest(next, screen_asked_at_ + times_.answer_wait);
  if (too_small_ && screen_.Awaited() == 0)
    next = core::Earliest(next, screen_asked_at_ + times_.size_recheck);
  next = core::Earliest(next, out_.Stall_Deadline());
  next = core::Earliest(next, warnings_.Next(last_key_));
  return next;
}

void DoorHost::Take_Input(pc::Duration now, core::InputFeed& feed) {
  if (waiter_.Failed() || hang_up_signals::Requested()) Hang_Up();
  out_.After_Wait();
  if (out_.Gone()) Hang_Up();
  if (waiter_.Ready(in_place_) & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) Read_Input();
  decoder_.Expire(now, events_);
  Take_Answers(now);
  for (const core::InputEvent& e : events_) {
    if (!std::holds_alternative<core::KeyEvent>(e)) continue;  // a caller has no mouse
    // The notice says Ctrl-C quits, as it does in a terminal.
    if (too_small_ && std::get<core::KeyEvent>(e).key.character == 3) Say_Goodbye("Goodbye!");
    last_key_ = now;
    if (warnings_.Showing()) redraw_ = true;
    warnings_.Key_Pressed();
    feed.Add(e);
  }
  events_.clear();
}

void DoorHost::Finish(const pc::Machine& machine) {
  if (!active_) return;
  active_ = false;
  if (!gone_) {
    redraw_ = true;
    picture_.clear();
    Show_Page(machine);
    Put(picture_ + Leave_Sequence(), Kind::Closing);
    if (!Send_All()) gone_ = true;
  } else if (raw_ && !out_.Gone()) {
    // The board's signal ended the door on the sysop's own terminal, which is still there: it
    // gets autowrap and its cursor back. A caller on a line gets nothing more.
    Put(Leave_Sequence(), Kind::Closing);
    out_.Flush(clock_.Now() + times_.last_words);
  }
  if (raw_) {
    core::signals::Arm(false);
    tty_.Restore_Settings();
    core::signals::Uninstall();
  }
  raw_ = false;
}

}  // namespace frontend::door
