/*
 * Drives a private tmux server through shell commands and reads its one pane back as text. The
 * constructor picks a socket name, starts a watcher process and then the server; the destructor
 * undoes this. Run prefixes the socket name to each tmux command of the session's methods and
 * Shell carries it out, so they all reach the same server. The waits poll: Wait_For reads the
 * screen again and again, while Wait_Input_Taken asks the pane's terminal device directly.
 */
#include "support/tmux_session.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace test {

namespace {

// Runs a shell command; its standard output, and whether it exited with 0.
bool Shell(const std::string& command, std::string* output) {
  // Error output is merged in so that the caller can show what the command complained of.
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return false;
  std::string out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int status = ::pclose(pipe);
  if (output) *output = std::move(out);
  // pclose gives a wait status, not an exit code; a command ended by a signal counts as failed.
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool Have_Tmux() {
  return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

std::string Shell_Quote(const std::string& s) {
  std::string q = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped one
  // and opens it again: it's becomes 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A process of its own that ends the server once the test is gone, however it went: a test
// that ctest's timeout kills never runs its destructors, and a tmux server outlives it. It waits
// for the end of a pipe only the test holds, in a session of its own, so that what kills the
// test's process group spares it.
static pid_t Watch_For_The_End(const std::string& socket, int& holding) {
  int ends[2];
  // Close-on-exec keeps the commands the test runs later from holding the write end, which would
  // hide the test's end from the watcher.
  if (::pipe2(ends, O_CLOEXEC) != 0) return -1;
  const pid_t watcher = ::fork();
  if (watcher == 0) {
    ::setsid();
    ::close(ends[1]);
    char byte;
    // Nothing is ever written: read gives 0 once the last write end is closed, which is why the
    // child closes its own copy first. An interrupted read gives -1 and is tried again.
    while (::read(ends[0], &byte, 1) != 0) {
    }
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execlp("tmux", "tmux", "-L", socket.c_str(), "kill-server", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ends[0]);
  holding = ends[1];
  return watcher;
}

TmuxSession::TmuxSession(int columns, int rows, const std::string& command,
                         const std::string& env) {
  static int counter = 0;
  // The process id separates tests that run side by side, the counter the sessions within one
  // test.
  socket_ = "vkc-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
  // Started before the server, so that there is no moment when the server runs unwatched.
  watcher_ = Watch_For_The_End(socket_, watch_end_);
  std::string said;
  // The empty configuration file keeps the user's tmux settings out. The second command runs only
  // if the first succeeded, so `said` holds the words of the one that failed.
  started_ =
      Run("-f /dev/null new-session -d -s t -x " + std::to_string(columns) + " -y " +
              std::to_string(rows) + " " +
              Shell_Quote("env LANG=C.UTF-8 LC_ALL=C.UTF-8 COLORTERM= " + env + " " + command),
          &said) &&
      Run("set-option -t t remain-on-exit on", &said);
  if (!started_) failure_ = "tmux did not start the pane: " + said;
}

TmuxSession::~TmuxSession() {
  Run("kill-server");
  // Closing must come before waiting, because the watcher stays in its read until this end is
  // closed.
  if (watch_end_ >= 0) ::close(watch_end_);
  if (watcher_ > 0) ::waitpid(watcher_, nullptr, 0);
}

bool TmuxSession::Run(const std::string& args, std::string* output) const {
  // `args` reaches the shell as it stands, so callers must quote whatever the shell would
  // interpret.
  return Shell("tmux -L " + socket_ + " " + args, output);
}

bool TmuxSession::Keys(const std::string& names) {
  // Left unquoted so that "Down Enter" arrives as two keys.
  return Run("send-keys -t t " + names);
}

std::string TmuxSession::Text() const {
  std::string out;
  Run("capture-pane -p -t t", &out);
  return out;
}

std::string TmuxSession::Line(int row) const {
  const std::string text = Text();
  std::size_t at = 0;
  for (int r = 0; r < row && at != std::string::npos; ++r) {
    at = text.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  if (at == std::string::npos || at >= text.size()) return "";
  // On a last line without a line end, find gives npos and the huge length makes substr take the
  // rest.
  return text.substr(at, text.find('\n', at) - at);
}

std::string TmuxSession::Flags(const std::string& format) const {
  std::string out;
  // Unquoted, the # of a format would start a shell comment.
  Run("display-message -p -t t " + Shell_Quote(format), &out);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

int TmuxSession::Pane_Pid() const {
  // Output that is no number gives 0, which Program_Pid takes as no process.
  return std::atoi(Flags("#{pane_pid}").c_str());
}

int TmuxSession::Program_Pid(const std::string& name) const {
  int pid = Pane_Pid();
  // Looks at up to four processes in a chain, following the first child listed each time, as from
  // a shell to `env` to the program. A process without children ends the search.
  for (int depth = 0; depth < 4 && pid > 0; ++depth) {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    if (!error && exe.filename() == name) return pid;
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    if (!(in >> pid)) return -1;
  }
  return -1;
}

bool TmuxSession::Wait_For(const std::function<bool(const std::string&)>& condition,
                           std::chrono::milliseconds limit) const {
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Tested before the time is, so even a limit of zero looks at the screen once.
    if (condition(Text())) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool TmuxSession::Wait_For_Text(const std::string& text, std::chrono::milliseconds limit) const {
  return Wait_For([&](const std::string& t) { return t.find(text) != std::string::npos; }, limit);
}

bool TmuxSession::Wait_For_Change(const std::string& before,
                                  std::chrono::milliseconds limit) const {
  return Wait_For([&](const std::string& t) { return t != before; }, limit);
}

bool TmuxSession::Wait_Input_Taken(std::chrono::milliseconds limit) const {
  // O_NOCTTY keeps the pane's terminal from becoming the test's controlling terminal.
  const int fd = ::open(Flags("#{pane_tty}").c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  // Reading nothing ourselves: FIONREAD tells how much input the pane's program has not read.
  const auto until = std::chrono::steady_clock::now() + limit;
  bool taken = false;
  for (int quiet = 0; std::chrono::steady_clock::now() < until;) {
    int waiting = 0;
    if (::ioctl(fd, FIONREAD, &waiting) != 0) break;
    // Three empty polls in a row are needed, as keys may still be on their way from tmux: counts
    // of 0, 0, 5, 0, 0, 0 succeed only at the sixth.
    quiet = waiting == 0 ? quiet + 1 : 0;
    if (quiet >= 3) {
      taken = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ::close(fd);
  return taken;
}

}  // namespace test
