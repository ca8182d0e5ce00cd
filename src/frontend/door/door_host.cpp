#include "frontend/door/door_host.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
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
      out_place_(waiter_.Watch(connection.out_fd, 0)),
      loop_(clock_, waiter_, *this),
      connection_(connection),
      rules_(rules),
      times_(times),
      presentation_(Ansi_Bbs_Presentation()),
      tty_(connection.in_fd, connection.out_fd),
      telnet_(connection.telnet),
      decoder_(false, {.lone_esc = times.lone_esc}, core::KeySet::AnsiBbs) {}

DoorHost::~DoorHost() {
  if (raw_) {
    core::signals::Arm(false);
    tty_.Restore_Settings();
    core::signals::Uninstall();
  }
  if (saved_flags_ != -1) ::fcntl(connection_.out_fd, F_SETFL, saved_flags_);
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
  // Output never waits for the caller: a socket is sent to without waiting, anything else is
  // made non-blocking while the door runs.
  struct stat out_stat {};
  socket_ = ::fstat(connection_.out_fd, &out_stat) == 0 && S_ISSOCK(out_stat.st_mode);
  if (!socket_ && !(out_flags & O_NONBLOCK) &&
      ::fcntl(connection_.out_fd, F_SETFL, out_flags | O_NONBLOCK) == 0)
    saved_flags_ = out_flags;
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
  last_sent_ = clock_.Now();
  // The client is put in character mode first, so the first keys already come one by one.
  Send_Telnet(telnet_.Opening());
  // The question goes before the clearing: a reader that does not know it may take the bytes
  // after it as part of it, and the clearing puts such a reader right again.
  Write(Device_Attributes_Query);
  Write("\x1b[0m\x1b[?7l\x1b[2J\x1b[H");
  answer_ = Answer::Awaited;
  asked_at_ = clock_.Now();
  shown_.Forget_All();
  return true;
}

void DoorHost::Send_Line(std::string_view line) {
  if (gone_) return;
  Append_Telnet_Escaped(queue_, std::string(line) + "\r\n");
  Send_All(times_.last_words);
}

std::string DoorHost::Leave_Sequence() const {
  std::string s = "\x1b[0m";
  if (font_shown_ != 0) s += Font_Select(0);
  s += "\x1b[?7h\x1b[?25h";
  return s;
}

bool DoorHost::Send_Some() {
  const bool sent = Send_Now();
  // What the caller cannot take yet goes as soon as they can, key or no key.
  waiter_.Set_Events(out_place_, queue_.empty() ? 0 : POLLOUT);
  return sent;
}

bool DoorHost::Send_Now() {
  while (!queue_.empty()) {
    const ssize_t n = socket_ ? ::send(connection_.out_fd, queue_.data(), queue_.size(),
                                       MSG_DONTWAIT | MSG_NOSIGNAL)
                              : ::write(connection_.out_fd, queue_.data(), queue_.size());
    if (n > 0) {
      queue_.erase(0, static_cast<std::size_t>(n));
      last_sent_ = clock_.Now();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && !Is_Gone_Error(errno);  // full for now, or gone
  }
  return true;
}

bool DoorHost::Send_All(pc::Duration limit) {
  const pc::Duration until = clock_.Now() + limit;
  for (;;) {
    if (!Send_Some()) return false;
    if (queue_.empty()) return true;
    if (clock_.Now() >= until || hang_up_signals::Requested()) return false;
    waiter_.Set_Events(out_place_, POLLOUT);
    waiter_.Wait_For(out_place_, until);
    if (waiter_.Failed()) return false;
  }
}

void DoorHost::Write(std::string_view bytes) {
  if (gone_) Hang_Up();
  if (queue_.empty()) last_sent_ = clock_.Now();
  if (connection_.telnet)
    Append_Telnet_Escaped(queue_, bytes);
  else
    queue_.append(bytes);
  if (!Send_Some()) Hang_Up();
}

void DoorHost::Send_Telnet(std::string_view commands) {
  if (commands.empty()) return;
  if (gone_) Hang_Up();
  if (queue_.empty()) last_sent_ = clock_.Now();
  queue_.append(commands);  // as they are: they are telnet, not picture bytes
  if (!Send_Some()) Hang_Up();
}

void DoorHost::Hang_Up() {
  // Nobody is there to see anything more; what the program saved is complete, since saving never
  // waits for the caller.
  gone_ = true;
  pc::End_Program(0);
}

void DoorHost::Say_Goodbye(std::string_view line) {
  Write("\x1b[0m\x1b[2J\x1b[H");
  Write(line);
  Write("\r\n" + Leave_Sequence());
  active_ = false;
  if (!Send_All(times_.last_words)) gone_ = true;
  pc::End_Program(0);
}

void DoorHost::Show_Page(const pc::Machine& machine) {
  const pc::Video& video = machine.video();
  if (!redraw_ && video.Generation() == shown_generation_) return;
  redraw_ = false;
  shown_generation_ = video.Generation();
  const std::string out =
      core::Render(shown_, video.Text_Page(), core::Cursor_Of(video), presentation_, layout_);
  if (!out.empty()) Write(out);
}

void DoorHost::Take_Answers(pc::Duration now) {
  for (const std::string& answer : decoder_.Take_Device_Attributes()) {
    if (answer_ != Answer::Awaited) break;
    const auto version = Cterm_Version(answer);
    answer_ = version && Takes_Fonts(*version) ? Answer::Cterm : Answer::Other;
    if (answer_ == Answer::Cterm) presentation_ = Cterm_Presentation();
  }
  if (answer_ == Answer::Awaited && now - asked_at_ >= times_.answer_wait) answer_ = Answer::Other;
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
      Write(Font_Load(Font_Slot, font_));
      font_sent_ = font_;
      font_loaded_ = true;
      font_shown_ = 0;  // select it afresh, so the new shapes show
    }
    if (font_shown_ != Font_Slot) Write(Font_Select(Font_Slot));
    font_shown_ = Font_Slot;
  } else if (font_shown_ != 0) {
    Write(Font_Select(0));
    font_shown_ = 0;
  }
}

void DoorHost::Present(pc::Machine& machine, pc::Duration, bool for_input) {
  // A caller who takes the page slower than it changes sees the latest one when ready for it,
  // not every one in between: what is queued stays one picture at most.
  if (!queue_.empty()) return;
  // A font costs kilobytes on the wire: it goes when the program waits for the caller, so a
  // load is sent once it is complete.
  if (for_input) Sync_Font(machine);
  Show_Page(machine);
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
}

void DoorHost::Begin_Turn(pc::Machine&, pc::Duration now) {
  if (hang_up_signals::Requested()) Hang_Up();
  if (!queue_.empty() && now - last_sent_ >= times_.stalled_output) Hang_Up();
  Check_Session(now);
}

std::optional<pc::Duration> DoorHost::Next_Turn(const pc::Machine&, pc::Duration) const {
  std::optional<pc::Duration> next = core::Earliest(decoder_.Deadline(), Session_Deadline());
  if (answer_ == Answer::Awaited) next = core::Earliest(next, asked_at_ + times_.answer_wait);
  if (!queue_.empty()) next = core::Earliest(next, last_sent_ + times_.stalled_output);
  return next;
}

void DoorHost::Take_Input(pc::Duration now, core::InputFeed& feed) {
  if (waiter_.Failed() || hang_up_signals::Requested()) Hang_Up();
  const short out = waiter_.Ready(out_place_);
  if (out & (POLLERR | POLLNVAL)) Hang_Up();
  if ((out & POLLOUT) && !Send_Some()) Hang_Up();
  if (waiter_.Ready(in_place_) & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) Read_Input();
  decoder_.Expire(now, events_);
  Take_Answers(now);
  for (const core::InputEvent& e : events_) {
    if (!std::holds_alternative<core::KeyEvent>(e)) continue;  // a caller has no mouse
    last_key_ = now;
    feed.Add(e);
  }
  events_.clear();
}

void DoorHost::Finish(const pc::Machine& machine) {
  if (!active_ || gone_) return;
  active_ = false;
  try {
    redraw_ = true;
    Show_Page(machine);
    Write(Leave_Sequence());
    if (!Send_All(times_.last_words)) gone_ = true;
  } catch (const pc::ProgramEnd&) {
    // The caller hung up during the last picture: there is nobody to give the terminal back to.
  }
  if (raw_) {
    core::signals::Arm(false);
    tty_.Restore_Settings();
    core::signals::Uninstall();
  }
  raw_ = false;
}

}  // namespace frontend::door
