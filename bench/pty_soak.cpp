// Feeds the program random, often hostile, terminal input in a pseudo-terminal for a while and
// checks every few seconds that it still answers keys. The input mixes keys, mouse presses and
// releases with keys between them (and presses whose release comes much later or never), SGR
// and X10 reports with wild coordinates, truncated and overlong sequences, pastes with and
// without their end, lone Esc, broken UTF-8, NUL runs, window-size changes and storms of them
// (0x0, 1x1, 1000x1000 and back), and stops and continues (SIGTSTP or SIGSTOP, then SIGCONT).
//
//   vkc_pty_soak PROGRAM [SECONDS [SEED]]      (default 600 s, seed 1)
//
// Every time the program ends, the terminal it leaves must be restored: normal screen, cursor
// shown, no mouse reporting or bracketed paste. At the end the program is taken back to its menu
// and ended with Alt-X, which must give exit code 0. A sanitizer report in its output counts as a
// failure, and so does memory that keeps growing: the largest resident size in the first minute
// is compared with the largest seen later (the sanitizers' quarantine is kept small).
//
// A check pauses (past any paste cut short), releases every button and then sends keys
// that change the screen wherever the program is (Esc, Down, Up, Home, End) in turn, 2 s apart,
// until some output answers. No answer within 60 s is a hang: the last input, the screen and
// where the program waits are printed, and it is ended and started again. The program ending by
// itself (random bytes can type Alt-X, or Ctrl-C while the window is too small) is counted and it
// is started again. Runs in a fresh temporary folder, so saved answers land there. Exit status 1 if
// anything hung or ended by another signal.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "pty_child.h"
#include "vt_model.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto Hang_Limit = 60s;

class Child {
 public:
  explicit Child(const std::string& program) {
    // Freed memory the address sanitizer holds back would look like growth.
    pid_ = bench::Start_In_Pty({program}, master_,
                               {{"ASAN_OPTIONS", "quarantine_size_mb=8:malloc_context_size=10"}});
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~Child() {
    if (!reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(master_);
  }

  // Writes as the program reads, reading its output meanwhile; what it has not taken within
  // 5 s is dropped.
  void Send(const std::string& bytes) {
    const auto until = Clock::now() + 5s;
    std::size_t done = 0;
    while (done < bytes.size() && Clock::now() < until) {
      const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
        continue;
      }
      Drain();
      pollfd fd{master_, POLLOUT, 0};
      poll(&fd, 1, 10);
      if (Ended()) return;
    }
  }

  // Reads all output there is; returns the bytes read that are more than a bell.
  std::size_t Drain() {
    std::size_t answer = 0;
    char buffer[65536];
    for (;;) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      const std::string_view out(buffer, static_cast<std::size_t>(n));
      screen_.Feed(out);
      // A report may be split between two reads.
      const std::string joined = tail_ + std::string(out);
      for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
        if (joined.find(report) != std::string::npos) sanitizer_report_ = true;
      tail_ = joined.substr(joined.size() > 64 ? joined.size() - 64 : 0);
      if (out.find("\x1b[6n") != std::string_view::npos) (void)!write(master_, "\x1b[1;1R", 6);
      answer += static_cast<std::size_t>(
          std::count_if(out.begin(), out.end(), [](char c) { return c != '\a'; }));
    }
    return answer;
  }

  // Waits up to `limit` for output other than a bell.
  bool Answers_Within(Clock::duration limit) {
    const auto until = Clock::now() + limit;
    while (Clock::now() < until) {
      pollfd fd{master_, POLLIN, 0};
      poll(&fd, 1, 20);
      if (Drain() > 0) return true;
      if (Ended()) return false;
    }
    return false;
  }

  void Resize(int columns, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &ws);
  }

  bool Ended() {
    if (reaped_) return true;
    if (waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
    return reaped_;
  }
  int Status() const { return status_; }
  bool Sanitizer_Report() const { return sanitizer_report_; }
  // What a person would find after the program: the terminal as it was before it started.
  std::string Unrestored() const {
    std::string wrong;
    if (screen_.Alternate()) wrong += " alternate screen;";
    if (!screen_.Cursor_Visible()) wrong += " cursor hidden;";
    for (int mode : {1000, 1002, 1003, 1006, 2004})
      if (screen_.Mode(mode)) wrong += " mode " + std::to_string(mode) + " on;";
    return wrong;
  }
  void Signal(int sig) { kill(pid_, sig); }
  const vt::Screen& Screen() const { return screen_; }
  pid_t Pid() const { return pid_; }

  long Rss_Kib() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  bool reaped_ = false;
  int status_ = 0;
  vt::Screen screen_{80, 25};
  std::string tail_;  // the end of the output so far, for reports split between reads
  bool sanitizer_report_ = false;
};

class Input {
 public:
  explicit Input(unsigned seed) : random_(seed) {}

  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  std::string Number() {
    switch (Between(0, 4)) {
      case 0:
        return "";
      case 1:
        return std::to_string(Between(0, 300));
      case 2:
        return std::string(static_cast<std::size_t>(Between(10, 400)), '9');  // huge
      case 3:
        return std::string(1, '-') +=
               std::to_string(Between(0, 9));  // not "-" + (GCC 12 -O3 warns)
      default:
        return std::to_string(Between(0, 9));
    }
  }

  std::string Key() {
    static const char* const Keys[] = {"\x1b[A",
                                       "\x1b[B",
                                       "\x1b[C",
                                       "\x1b[D",
                                       "\x1bOA",
                                       "\x1bOB",
                                       "\x1b[H",
                                       "\x1b[F",
                                       "\x1b[1~",
                                       "\x1b[4~",
                                       "\x1b[5~",
                                       "\x1b[6~",
                                       "\x1b[Z",
                                       "\x1bOP",
                                       "\x1b[15~",
                                       "\x1b[21~",
                                       "\x1b[2~",
                                       "\x1b[3~",
                                       "\r",
                                       "\t",
                                       "\x7f",
                                       " ",
                                       "a",
                                       "A",
                                       "q",
                                       "7",
                                       "\x01",
                                       "\x1b[1;5D",
                                       "\x1b[6;5~",
                                       "\x1b[1;2B",
                                       "\xc3\xa4",
                                       "\xe2\x94\x80",
                                       "\x1b",
                                       "\x1b\x1b",
                                       "\x1b"
                                       "a"};
    return Keys[Between(0, static_cast<int>(std::size(Keys)) - 1)];
  }

  std::string Mouse(bool release, int button) {
    if (Between(0, 5) == 0) {  // X10, coordinates as bytes
      const auto b = static_cast<char>(32 + (release ? 3 : button));
      return std::string("\x1b[M") + b + static_cast<char>(Between(32, 255)) +
             static_cast<char>(Between(32, 255));
    }
    const int column = Between(0, 9) == 0 ? Between(0, 100000) : Between(1, 90);
    const int row = Between(0, 9) == 0 ? Between(0, 100000) : Between(1, 30);
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(column) + ";" +
           std::to_string(row) + (release ? "m" : "M");
  }

  // One piece of input, as a terminal might deliver it in one write.
  std::string Piece(int& presses) {
    const int kind = Between(0, 99);
    if (kind < 30) {
      std::string s;
      for (int i = Between(1, 6); i > 0; --i) s += Key();
      return s;
    }
    if (kind < 50) {  // a click with keys between press and release
      const int button = Between(0, 9) < 6 ? 2 : Between(0, 2);
      ++presses;
      std::string s = Mouse(false, button);
      for (int i = Between(0, 40); i > 0; --i) s += Key();
      if (Between(0, 9) > 0) s += Mouse(true, button);
      return s;
    }
    if (kind < 55) {
      ++presses;
      return Mouse(Between(0, 1) == 1, Between(0, 2));
    }
    if (kind < 62) {  // motion
      return "\x1b[<" + std::to_string(32 + Between(0, 3)) + ";" + std::to_string(Between(1, 90)) +
             ";" + std::to_string(Between(1, 30)) + "M";
    }
    if (kind < 70) {  // a sequence with odd parameters, maybe cut short
      std::string s = "\x1b[";
      if (Between(0, 1)) s += "<>?="[Between(0, 3)];
      for (int i = Between(0, 5); i > 0; --i) s += Number() + (Between(0, 3) ? ";" : ":");
      s += Number();
      if (Between(0, 3)) s += static_cast<char>(Between(0x40, 0x7E));
      return s;
    }
    if (kind < 76) {  // a paste, maybe without its end
      std::string s = "\x1b[200~";
      for (int i = Between(0, 300); i > 0; --i) s += static_cast<char>(Between(32, 126));
      if (Between(0, 3)) s += "\x1b[201~";
      return s;
    }
    if (kind < 79) {  // a large paste
      std::string s = "\x1b[200~" + std::string(static_cast<std::size_t>(Between(1, 200000)), 'p');
      if (Between(0, 3)) s += "\x1b[201~";
      return s;
    }
    if (kind < 85) {  // raw bytes: broken UTF-8, NUL runs, anything
      std::string s;
      const int mode = Between(0, 2);
      for (int i = Between(1, 64); i > 0; --i)
        s += mode == 0   ? '\0'
             : mode == 1 ? static_cast<char>(Between(0x80, 0xFF))
                         : static_cast<char>(Between(0, 255));
      return s;
    }
    if (kind < 90) return "\x1b";
    std::string s;
    for (int i = Between(1, 30); i > 0; --i) s += Key();
    return s;
  }

 private:
  std::mt19937 random_;
};

std::string Printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s.substr(0, 200)) {
    if (c >= 32 && c < 127 && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return s.size() > 200 ? out + "...(" + std::to_string(s.size()) + " bytes)" : out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [SECONDS [SEED]]\n", argv[0]);
    return 2;
  }
  const std::string program =
      argv[1][0] == '/' ? argv[1] : std::string(getcwd(nullptr, 0)) + "/" + argv[1];
  const long seconds = argc > 2 ? std::atol(argv[2]) : 600;
  const unsigned seed = argc > 3 ? static_cast<unsigned>(std::atol(argv[3])) : 1;
  char folder[] = "/tmp/vkc-soak-XXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0) return 2;
  signal(SIGPIPE, SIG_IGN);

  Input input(seed);
  auto child = std::make_unique<Child>(program);
  // Until the program has set its terminal up, the tty edits lines itself (Ctrl-\ would be
  // SIGQUIT there, for any program): input starts once it has drawn.
  child->Answers_Within(5s);
  std::deque<std::string> recent;
  long long bytes = 0, pieces = 0, checks = 0, resizes = 0, storms = 0, stops = 0;
  long rss_warm = 0, rss_later = 0;  // after the first minute of a run, and the most since
  int presses = 0, hangs = 0, starts = 1;
  long rss_max = 0;
  Clock::duration slowest{0};
  std::map<std::string, int> endings;
  const auto start = Clock::now();
  auto next_check = start + 5s;
  auto next_report = start + 60s;
  bool failed = false;

  const auto ended_checks = [&](const char* how) {
    child->Drain();  // what it wrote before it ended
    const std::string wrong = child->Unrestored();
    if (!wrong.empty()) {
      failed = true;
      std::printf("NOT RESTORED after %s:%s\n", how, wrong.c_str());
    }
    if (child->Sanitizer_Report()) {
      failed = true;
      std::printf("SANITIZER REPORT in the output (%s)\n", how);
    }
  };
  const auto restart = [&] {
    child = std::make_unique<Child>(program);
    child->Answers_Within(5s);
    ++starts;
    recent.clear();
  };

  while (Clock::now() - start < std::chrono::seconds(seconds)) {
    if (child->Ended()) {
      const int st = child->Status();
      const std::string how = WIFEXITED(st) ? "exit " + std::to_string(WEXITSTATUS(st))
                                            : "signal " + std::to_string(WTERMSIG(st));
      ++endings[how];
      // Ctrl-C while the terminal is too small ends the program as SIGINT, by design.
      if (!WIFEXITED(st) && WTERMSIG(st) != SIGINT) {
        failed = true;
        std::printf("ENDED BY %s after:\n", how.c_str());
        for (const auto& r : recent) std::printf("  %s\n", Printable(r).c_str());
      }
      if (WIFEXITED(st) || WTERMSIG(st) == SIGINT) ended_checks(how.c_str());
      restart();
      continue;
    }
    const int kind = input.Between(0, 199);
    if (kind < 6) {
      child->Resize(input.Between(10, 200), input.Between(3, 70));
      ++resizes;
    } else if (kind < 8) {
      // A storm: sizes no terminal has and back, faster than the program can draw.
      static const int Sizes[][2] = {{0, 0}, {1, 1}, {1000, 1000}, {80, 25}, {79, 24}, {81, 26}};
      for (int i = input.Between(2, 40); i > 0; --i) {
        const auto& size = Sizes[input.Between(0, 5)];
        child->Resize(size[0], size[1]);
        ++resizes;
        if (input.Between(0, 3) == 0) child->Drain();
      }
      child->Resize(80, 25);
      ++storms;
      recent.push_back("(a resize storm)");
    } else if (kind < 9) {
      // Stopped (as by Ctrl-Z from a shell, or unasked) and continued a little later.
      child->Signal(input.Between(0, 2) ? SIGTSTP : SIGSTOP);
      usleep(static_cast<useconds_t>(input.Between(1000, 300000)));
      child->Drain();
      child->Signal(SIGCONT);
      // Keys typed before it is set up again would meet the terminal's own line editing (where
      // Ctrl-\ is SIGQUIT), as they would for any program: wait for its screen first.
      child->Answers_Within(2s);
      ++stops;
      recent.push_back("(stopped and continued)");
    } else {
      std::string piece = input.Piece(presses);
      child->Send(piece);
      bytes += static_cast<long long>(piece.size());
      ++pieces;
      recent.push_back(std::move(piece));
      if (recent.size() > 12) recent.pop_front();
    }
    child->Drain();
    if (pieces % 10 == 0) rss_max = std::max(rss_max, child->Rss_Kib());
    usleep(static_cast<useconds_t>(input.Between(0, 12000)));

    if (Clock::now() >= next_check) {
      ++checks;
      const long rss = child->Rss_Kib();
      rss_max = std::max(rss_max, rss);
      if (Clock::now() - start < 60s)
        rss_warm = std::max(rss_warm, rss);
      else
        rss_later = std::max(rss_later, rss);
      child->Resize(80, 25);
      // First past a lone Esc, an unfinished sequence and a paste cut short, which would take
      // the releases as their own bytes; then let go of every button.
      usleep(700000);
      child->Drain();
      child->Send("\x1b[<0;1;1m\x1b[<1;1;1m\x1b[<2;1;1m");
      usleep(50000);
      child->Drain();
      // Probe keys in turn, 2 s apart, until one is answered; a full field beeps for 150 ms
      // per key typed ahead, so a busy program may take a while.
      static const char* const Probes[] = {"\x1b", "\x1b[B", "\x1b[A", "\x1b[H", "\x1b[F"};
      bool answered = false;
      const auto asked = Clock::now();
      for (int i = 0; Clock::now() - asked < Hang_Limit && !child->Ended(); ++i) {
        child->Send(Probes[i % 5]);
        if (child->Answers_Within(2s)) {
          answered = true;
          slowest = std::max(slowest, Clock::now() - asked);
          break;
        }
      }
      if (!answered && !child->Ended()) {
        ++hangs;
        failed = true;
        std::printf("HANG at %.0f s (pid %d); the last input was:\n",
                    std::chrono::duration<double>(Clock::now() - start).count(), child->Pid());
        for (const auto& r : recent) std::printf("  %s\n", Printable(r).c_str());
        std::printf("the screen:\n");
        for (int row = 0; row < 25; ++row)
          std::printf("  |%s|\n", child->Screen().Row_Text(row).c_str());
        std::fflush(stdout);
        const std::string where =
            "gdb -p " + std::to_string(child->Pid()) + " -batch -ex bt 2>/dev/null | grep '^#'";
        if (std::system(where.c_str()) != 0) std::printf("(no backtrace)\n");
        std::fflush(stdout);
        kill(child->Pid(), SIGTERM);
        usleep(200000);
        child->Ended();
        restart();
      }
      next_check = Clock::now() + 5s;
    }
    if (Clock::now() >= next_report) {
      std::printf(
          "%4.0f s: %lld pieces, %lld bytes, %d presses, %lld checks, %d hangs, "
          "%d starts, max RSS %ld KiB\n",
          std::chrono::duration<double>(Clock::now() - start).count(), pieces, bytes, presses,
          checks, hangs, starts, rss_max);
      std::fflush(stdout);
      next_report += 60s;
    }
  }
  // The end: back to the menu from wherever it is, then Alt-X, which must end it with 0.
  bool exited = false;
  child->Resize(80, 25);
  usleep(700000);  // past a paste cut short, which would take the releases as pasted text
  child->Drain();
  child->Send("\x1b[<0;1;1m\x1b[<1;1;1m\x1b[<2;1;1m");
  usleep(50000);
  for (int i = 0; i < 30 && !child->Ended(); ++i) {
    for (int esc = 0; esc < 3; ++esc) {
      child->Send("\x1b");
      usleep(100000);
      child->Drain();
    }
    child->Send("\x1bx");
    child->Answers_Within(1s);
  }
  if (child->Ended()) {
    const int st = child->Status();
    exited = WIFEXITED(st) && WEXITSTATUS(st) == 0;
    if (!exited) std::printf("Alt-X did not end it with exit code 0 (status %d)\n", st);
    ended_checks("Alt-X");
  } else {
    std::printf("Alt-X did not end it\n");
  }
  if (!exited) failed = true;
  const bool grew = rss_warm > 0 && rss_later > rss_warm + rss_warm / 4 + 4096;
  if (grew) failed = true;
  std::printf(
      "done: %ld s, seed %u, %lld pieces, %lld bytes, %d mouse presses, %lld resizes in %lld "
      "storms and alone, %lld stops, %lld checks, %d hangs, slowest answer %.2f s, %d starts, "
      "max RSS %ld KiB (%ld KiB in the first minute, at most %ld KiB later%s)\n",
      seconds, seed, pieces, bytes, presses, resizes, storms, stops, checks, hangs,
      std::chrono::duration<double>(slowest).count(), starts, rss_max, rss_warm, rss_later,
      grew ? ", GROWING" : "");
  for (const auto& [how, n] : endings) std::printf("  ended by itself (%s): %d\n", how.c_str(), n);
  return failed ? 1 : 0;
}
