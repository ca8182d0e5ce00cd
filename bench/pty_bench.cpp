// Runs programs in an 80x25 pseudo-terminal and measures what they cost: bytes written for the
// first screen and for single keys against the least bytes for the cells that changed, time to
// the first frame and from a key to the first byte of the answer, CPU time while waiting, and
// peak memory. Prints a Markdown table.
//
//   vkc_pty_bench PROGRAM      (PROGRAM: the path of vkcappgen; whiptail and dialog from PATH)
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "least_bytes.h"
#include "vt_model.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct Burst {
  std::string bytes;
  Clock::time_point first, last;
};

class Session {
 public:
  Session(const std::vector<std::string>& argv) : screen_(80, 25) {
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    start_ = Clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      unsetenv("COLORTERM");
      std::vector<char*> args;
      for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
  }
  ~Session() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  Clock::time_point Start() const { return start_; }
  const vt::Screen& Screen() const { return screen_; }
  pid_t Pid() const { return pid_; }

  void Send(std::string_view keys) {
    [[maybe_unused]] ssize_t n = write(master_, keys.data(), keys.size());
  }

  // Waits up to `first` for output, then reads until there is none for `quiet`.
  Burst Read(Clock::duration quiet, Clock::duration first = 2s) {
    Burst b;
    auto deadline = Clock::now() + first;
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      pollfd fd{master_, POLLIN, 0};
      timespec ts{0, 0};
      if (left.count() > 0) ts = {left.count() / 1000, (left.count() % 1000) * 1000000};
      if (ppoll(&fd, 1, &ts, nullptr) <= 0) break;
      char buffer[65536];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      const auto now = Clock::now();
      if (b.bytes.empty()) b.first = now;
      b.last = now;
      b.bytes.append(buffer, static_cast<std::size_t>(n));
      Answer_Queries(std::string_view(buffer, static_cast<std::size_t>(n)));
      screen_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
      deadline = now + quiet;
    }
    return b;
  }

  // CPU time used so far, from the scheduler's count in nanoseconds.
  double Cpu_Seconds() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/schedstat");
    double ns = 0;
    in >> ns;
    return ns / 1e9;
  }

  // Ends it and returns its peak memory in KiB.
  long End() {
    kill(pid_, SIGTERM);
    rusage ru{};
    int status = 0;
    for (int i = 0; i < 200; ++i) {
      Read(5ms, 5ms);
      if (wait4(pid_, &status, WNOHANG, &ru) == pid_) {
        reaped_ = true;
        return ru.ru_maxrss;
      }
    }
    kill(pid_, SIGKILL);
    wait4(pid_, &status, 0, &ru);
    reaped_ = true;
    return ru.ru_maxrss;
  }

 private:
  void Answer_Queries(std::string_view out) {
    // A terminal answers where its cursor is.
    if (out.find("\x1b[6n") != std::string_view::npos) Send("\x1b[1;1R");
  }

  pid_t pid_ = -1;
  int master_ = -1;
  bool reaped_ = false;
  Clock::time_point start_;
  vt::Screen screen_;
};

struct Row {
  std::string name;
  std::string value[3];
};

struct Result {
  std::string first_screen, move, typed, next_field, cpu, waiting_bytes, latency, start, memory;
};

std::string Bytes_Vs_Least(std::size_t bytes, std::size_t least, int cells) {
  char s[96];
  std::snprintf(s, sizeof s, "%zu / %zu (%.2fx, %d cells)", bytes, least,
                least ? static_cast<double>(bytes) / static_cast<double>(least) : 0.0, cells);
  return s;
}

std::string Format(const char* f, double v) {
  char s[64];
  std::snprintf(s, sizeof s, f, v);
  return s;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// A change made by one key: the bytes, measured against the least for the cells it changed.
std::string Key_Cost(Session& s, std::string_view key, Clock::duration quiet = 150ms) {
  const vt::Screen before = s.Screen();
  s.Send(key);
  const Burst b = s.Read(quiet, 1s);
  return Bytes_Vs_Least(b.bytes.size(), bench::Least_Bytes(before, s.Screen()),
                        bench::Changed_Cells(before, s.Screen()));
}

// An arrow key as the terminal sends it: in the application mode when the program asked for it.
std::string Arrow(const Session& s, char final) {
  return std::string(s.Screen().Mode(1) ? "\x1bO" : "\x1b[") + final;
}

void Measure_Menu(const std::vector<std::string>& argv, Result& r) {
  // Start-up: median of five starts.
  std::vector<double> starts;
  for (int i = 0; i < 5; ++i) {
    Session s(argv);
    const Burst b = s.Read(200ms, 3s);
    starts.push_back(Ms(b.last - s.Start()));
  }
  r.start = Format("%.2f ms", Median(starts));

  Session s(argv);
  const Burst first = s.Read(300ms, 3s);
  const vt::Screen blank(80, 25);
  r.first_screen = Bytes_Vs_Least(first.bytes.size(), bench::Least_Bytes(blank, s.Screen()),
                                  bench::Changed_Cells(blank, s.Screen()));
  const std::string down = Arrow(s, 'B'), up = Arrow(s, 'A');
  r.move = Key_Cost(s, down);
  Key_Cost(s, up);

  std::vector<double> latencies;
  for (int i = 0; i < 40; ++i) {
    s.Send(i % 2 ? up : down);
    const auto sent = Clock::now();
    const Burst b = s.Read(30ms, 1s);
    if (!b.bytes.empty()) latencies.push_back(Ms(b.first - sent));
  }
  r.latency = Format("%.3f ms", Median(latencies));

  const double cpu_before = s.Cpu_Seconds();
  const Burst idle = s.Read(10s, 10s);
  r.cpu = Format("%.3f s", s.Cpu_Seconds() - cpu_before);
  r.waiting_bytes = std::to_string(idle.bytes.size());
  r.memory = Format("%.2f MiB", static_cast<double>(s.End()) / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PATH-OF-vkcappgen\n", argv[0]);
    return 2;
  }
  const std::string program = argv[1];
  const std::vector<std::string> items = {
      "CODER    - Apply as a ZyNTH Coder       ", "COURiER  - Apply as a VaRKuLoN Courier  ",
      "MEMBER   - Apply as a MaLeFiK Member    ", "PAY SiTE - Apply to VKC as a Pay Site   ",
      "DiSTRO   - Apply to VKC as a Distro     ", "HQ BOARD - Apply to VKC as a HQ Board   "};
  const auto menu = [&](const std::string& tool, const std::string& no_tags) {
    std::vector<std::string> a = {tool, no_tags, "--menu", "Choose", "14", "50", "6"};
    for (std::size_t i = 0; i < items.size(); ++i) {
      a.push_back(std::to_string(i + 1));
      a.push_back(items[i]);
    }
    return a;
  };
  std::vector<std::string> form = {"dialog", "--form", "Fill in", "16", "60", "6"};
  for (int i = 1; i <= 6; ++i) {
    for (const std::string& v :
         {"Field " + std::to_string(i) + ":", std::to_string(i), std::string("1"), std::string(""),
          std::to_string(i), std::string("12"), std::string("40"), std::string("80")})
      form.push_back(v);
  }

  Result ours, whiptail, dialog;
  Measure_Menu({program}, ours);
  Measure_Menu(menu("whiptail", "--notags"), whiptail);
  Measure_Menu(menu("dialog", "--no-tags"), dialog);

  {  // Our forms, if the program has them: Enter on the menu opens the first.
    Session s({program});
    s.Read(300ms, 3s);
    s.Send("\r");
    s.Read(300ms, 1s);
    if (s.Screen().Cursor_Visible()) {
      ours.typed = Key_Cost(s, "x");
      ours.next_field = Key_Cost(s, "\t");
    } else {
      ours.typed = ours.next_field = "no form yet";
    }
    s.End();
  }
  {
    Session s(form);
    s.Read(300ms, 3s);
    dialog.typed = Key_Cost(s, "x");
    dialog.next_field = Key_Cost(s, Arrow(s, 'B')) + " (Down)";
    s.End();
  }
  whiptail.typed = whiptail.next_field = "-";

  const auto row = [](const char* what, const std::string& a, const std::string& b,
                      const std::string& c) {
    std::printf("| %s | %s | %s | %s |\n", what, a.c_str(), b.c_str(), c.c_str());
  };
  std::printf(
      "| 80x25 pty | vkcappgen | whiptail --menu | dialog --menu / --form |\n|---|---|---|---|\n");
  row("first screen: bytes / least", ours.first_screen, whiptail.first_screen, dialog.first_screen);
  row("light-bar move (Down): bytes / least", ours.move, whiptail.move, dialog.move);
  row("typed character in a field: bytes / least", ours.typed, whiptail.typed, dialog.typed);
  row("next field: bytes / least", ours.next_field, whiptail.next_field, dialog.next_field);
  row("CPU over 10 s of waiting", ours.cpu, whiptail.cpu, dialog.cpu);
  row("bytes written while waiting", ours.waiting_bytes, whiptail.waiting_bytes,
      dialog.waiting_bytes);
  row("key to first answer byte (median of 40)", ours.latency, whiptail.latency, dialog.latency);
  row("start to first frame complete (median of 5)", ours.start, whiptail.start, dialog.start);
  row("peak memory (ru_maxrss)", ours.memory, whiptail.memory, dialog.memory);
  return 0;
}
