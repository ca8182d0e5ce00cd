/*
 * Runs a program under soak from its caller's end, either on a pseudo-terminal or as a door on a
 * connection, and judges its reactions by what it writes. Reads go through Drain or
 * Drain_Until_Quiet to the subclass's Take, which feeds a screen model and returns how much of the
 * output counts as a reaction; Answers_Within turns that figure into yes or no. Ended reaps the
 * child and remembers it, and the destructor kills only a child not yet reaped.
 */
#include "soak_child.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "pty_child.h"

namespace bench {

namespace {

using namespace std::chrono_literals;

// AddressSanitizer holds freed memory back before reuse; the 8 MB cap keeps that store from
// swelling the figure Rss_Kib reads.
const std::pair<std::string, std::string> Small_Quarantine = {
    "ASAN_OPTIONS", "quarantine_size_mb=8:malloc_context_size=10"};

bool Holds_Report(std::string_view text) {
  for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
    if (text.find(report) != std::string_view::npos) return true;
  return false;
}

}  // namespace

SoakChild::~SoakChild() {
  if (!reaped_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (fd_ >= 0) ::close(fd_);
}

// Gives up after 5 seconds or once the child has ended, dropping the rest without telling the
// caller. Reactions drained here are not counted, so a later Answers_Within does not see them.
void SoakChild::Send(const std::string& bytes) {
  const auto until = Clock::now() + 5s;
  std::size_t done = 0;
  while (fd_ >= 0 && done < bytes.size() && Clock::now() < until) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    // A child stuck writing its own output would not read its input; emptying that output lets
    // both sides go on.
    Drain();
    pollfd fd{fd_, POLLOUT, 0};
    ::poll(&fd, 1, 10);
    if (Ended()) return;
  }
}

// Needs a non-blocking descriptor: the loop ends when read has nothing to give, where a blocking
// one would wait.
std::size_t SoakChild::Drain() {
  std::size_t shown = 0;
  char buffer[65536];
  while (reading_ && fd_ >= 0) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) break;
    shown += Take(std::string_view(buffer, static_cast<std::size_t>(n)));
  }
  return shown;
}

bool SoakChild::Answers_Within(Clock::duration limit) {
  const auto until = Clock::now() + limit;
  while (Clock::now() < until) {
    pollfd fd{fd_, POLLIN, 0};
    ::poll(&fd, 1, 20);
    // Drained before the check for an end, so the last output of an exiting child still counts.
    if (Drain() > 0) return true;
    if (Ended()) return false;
  }
  return false;
}

// The wait starts afresh after each read, so the whole call can last far longer than `quiet`.
void SoakChild::Drain_Until_Quiet(Clock::duration quiet) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(quiet).count();
  for (;;) {
    pollfd fd{fd_, POLLIN, 0};
    if (!reading_ || fd_ < 0 || ::poll(&fd, 1, static_cast<int>(ms)) <= 0) return;
    char buffer[65536];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) return;
    Take(std::string_view(buffer, static_cast<std::size_t>(n)));
  }
}

bool SoakChild::Ended() {
  if (reaped_) return true;
  if (::waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
  return reaped_;
}

void SoakChild::Signal(int sig) {
  ::kill(pid_, sig);
}

// Gives 0 when the process is gone or has no such line, as with a zombie.
long SoakChild::Rss_Kib() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

PtyChild::PtyChild(const std::string& program) {
  pid_ = Start_In_Pty({program}, fd_, {Small_Quarantine});
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

void PtyChild::Resize(int columns, int rows) {
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(columns);
  ws.ws_row = static_cast<unsigned short>(rows);
  ::ioctl(fd_, TIOCSWINSZ, &ws);
}

// Bells do not count as a reaction: "\a\a" returns 0, "\aok" returns 2.
std::size_t PtyChild::Take(std::string_view out) {
  screen_.Feed(out);
  // A report may be split between two reads.
  const std::string joined = tail_ + std::string(out);
  if (Holds_Report(joined)) sanitizer_report_ = true;
  // 64 bytes outlast the longest marker (16 characters), so one cut after "Address" is found with
  // the next read.
  tail_ = joined.substr(joined.size() > 64 ? joined.size() - 64 : 0);
  if (out.find("\x1b[6n") != std::string_view::npos) (void)!::write(fd_, "\x1b[1;1R", 6);
  return static_cast<std::size_t>(
      std::count_if(out.begin(), out.end(), [](char c) { return c != '\a'; }));
}

std::string PtyChild::Unrestored() const {
  std::string wrong;
  if (screen_.Alternate()) wrong += " alternate screen;";
  if (!screen_.Cursor_Visible()) wrong += " cursor hidden;";
  for (int mode : {1000, 1002, 1003, 1006, 2004})
    if (screen_.Mode(mode)) wrong += " mode " + std::to_string(mode) + " on;";
  return wrong;
}

DoorChild::DoorChild(const std::string& program) {
  std::filesystem::create_directories("node");
  // Each child's caller calls for the first time: no answers kept from an earlier one's call,
  // which the door would otherwise put back into the form (its drafts go beside "node").
  std::filesystem::remove_all("node-drafts");
  DoorNodeSetup setup;
  setup.program = program;
  setup.folder = "node";
  setup.connection = listener_.Connect(fd_, 4096, 16384);
  setup.minutes_left = 1440;
  setup.args = {"--upload-dir", "."};
  setup.environment = {Small_Quarantine};
  if (setup.connection < 0) return;
  // While this duplicate is open, the child's exit alone brings no end of file on fd_; Ended has
  // to notice it.
  board_end_ = ::fcntl(setup.connection, F_DUPFD_CLOEXEC, 3);
  pid_ = Start_Door_Node(setup);
}

DoorChild::~DoorChild() {
  if (board_end_ >= 0) ::close(board_end_);
}

// Sends telnet's window size option, each number as two bytes, high first. A byte of 255 is
// doubled, or it would read as a command: 80 goes as 00 50, 255 as 00 FF FF.
void DoorChild::Resize(int columns, int rows) {
  std::string s = "\xff\xfa\x1f";
  for (int n : {columns, rows}) {
    for (const char byte : {static_cast<char>(n >> 8), static_cast<char>(n & 255)}) {
      s += byte;
      if (byte == '\xff') s += byte;
    }
  }
  Send(s + "\xff\xf0");
}

bool DoorChild::Sanitizer_Report() const {
  std::ifstream in("node/error.txt", std::ios::binary);
  return Holds_Report(std::string(std::istreambuf_iterator<char>(in), {}));
}

std::string DoorChild::Unrestored() const {
  std::string wrong;
  const vt::Screen& s = screen_.Screen();
  if (s.Alternate()) wrong += " alternate screen;";
  if (!s.Cursor_Visible()) wrong += " cursor hidden;";
  if (!s.Autowrap()) wrong += " autowrap off;";
  return wrong;
}

int DoorChild::Unsent_Bytes() const {
  int bytes = 0;
  return board_end_ >= 0 && ::ioctl(board_end_, SIOCOUTQ, &bytes) == 0 ? bytes : 0;
}

// With fd_ at -1, Send and Drain do nothing and the destructor cannot close a reused number.
void DoorChild::Hang_Up() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Counts cells that differ from those last seen, plus one if the cursor moved, so repainting the
// same picture returns 0. `s` refers to the live model and shows the new state after Feed.
std::size_t DoorChild::Take(std::string_view out) {
  const vt::Screen& s = screen_.Screen();
  const int cursor = s.Cursor_Row() * s.Columns() + s.Cursor_Column();
  screen_.Feed(out);
  std::size_t changed = cursor != s.Cursor_Row() * s.Columns() + s.Cursor_Column() ? 1 : 0;
  cells_.resize(static_cast<std::size_t>(s.Columns() * s.Rows()));
  for (int row = 0; row < s.Rows(); ++row) {
    for (int column = 0; column < s.Columns(); ++column) {
      vt::Cell& seen = cells_[static_cast<std::size_t>(row * s.Columns() + column)];
      if (seen == s.At(column, row)) continue;
      seen = s.At(column, row);
      ++changed;
    }
  }
  return changed;
}

}  // namespace bench
