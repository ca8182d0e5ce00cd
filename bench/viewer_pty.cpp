#include "viewer_pty.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "pty_child.h"
#include "vt_model.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The pty's other end, read into a terminal model that answers cursor position requests.
class Terminal {
 public:
  explicit Terminal(int master) : master_(master) {}

  void Send(std::string_view bytes) {
    [[maybe_unused]] const ssize_t n = write(master_, bytes.data(), bytes.size());
  }

  // Waits up to `first` for output, then reads until there is none for `quiet`; returns the
  // time the last byte came (or now, when none came) and sets `any` when one did.
  Clock::time_point Read(Clock::duration quiet, Clock::duration first, bool* any = nullptr) {
    Clock::time_point last = Clock::now();
    auto deadline = last + first;
    if (any) *any = false;
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
      if (left.count() <= 0) break;
      pollfd fd{master_, POLLIN, 0};
      const timespec ts{static_cast<time_t>(left.count() / 1000000000),
                        static_cast<long>(left.count() % 1000000000)};
      if (ppoll(&fd, 1, &ts, nullptr) <= 0) break;
      char buffer[65536];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      last = Clock::now();
      if (any) *any = true;
      screen_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
      if (const std::string answers = screen_.Take_Answers(); !answers.empty()) Send(answers);
      deadline = last + quiet;
    }
    return last;
  }

  const vt::Screen& Screen() const { return screen_; }

 private:
  int master_;
  vt::Screen screen_{80, 25};
};

// The n cells from (column, row), as ASCII ('?' for any other character).
std::string Cells(const vt::Screen& screen, int column, int row, int n) {
  std::string s;
  for (int c = column; c < column + n; ++c) {
    const char32_t ch = screen.At(c, row).ch;
    s += ch < 0x80 ? static_cast<char>(ch) : '?';
  }
  return s;
}

long End(pid_t pid, Terminal& terminal) {
  kill(pid, SIGTERM);
  rusage ru{};
  int status = 0;
  for (int i = 0; i < 200; ++i) {
    terminal.Read(5ms, 5ms);
    if (wait4(pid, &status, WNOHANG, &ru) == pid) return ru.ru_maxrss;
  }
  kill(pid, SIGKILL);
  wait4(pid, &status, 0, &ru);
  return ru.ru_maxrss;
}

}  // namespace

PtyShowing Show_News_On_Pty(const std::string& program, const std::string& text_dir,
                            std::size_t free_kib) {
  int master = -1;
  const pid_t pid = Start_In_Pty(
      {program, "--quiet", "--free-memory", std::to_string(free_kib), "--text-dir", text_dir},
      master);
  PtyShowing showing;
  if (pid < 0) return showing;
  Terminal terminal(master);
  // The intro gives way to the menu, whose status line asks for Enter.
  for (int i = 0; i < 40 && terminal.Screen().Row_Text(24).find("Slap Enter") == std::string::npos;
       ++i)
    terminal.Read(300ms, 3s);
  terminal.Read(300ms, 300ms);

  // Timed from just before the write: the program may answer before the write returns.
  const Clock::time_point sent = Clock::now();
  terminal.Send("\x1bn");
  bool answered = false;
  const Clock::time_point last = terminal.Read(300ms, 20s, &answered);
  showing.key_to_window_ms = std::chrono::duration<double, std::milli>(last - sent).count();
  // The window's first and last rows of text: lines 1 and 18, each starting with its number.
  const vt::Screen& screen = terminal.Screen();
  showing.checked = answered && Cells(screen, 10, 3, 7) == "0000001" &&
                    Cells(screen, 10, 20, 7) == "0000018" &&
                    Cells(screen, 9, 2, 61).find("VKCNEWS.NOT") != std::string::npos;
  if (!showing.checked) {
    std::fprintf(stderr, "viewer on a pty: the window did not show the file's lines:\n");
    for (int r = 0; r < 25; ++r) std::fprintf(stderr, "  %s\n", screen.Row_Text(r).c_str());
  }
  showing.peak_kib = End(pid, terminal);
  close(master);
  return showing;
}

}  // namespace bench
