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
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "least_bytes.h"
#include "pty_child.h"
#include "vt_model.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int Rounds = 10;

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
    start_ = Clock::now();
    pid_ = bench::Start_In_Pty(argv, master_);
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
      screen_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
      // A terminal answers where its cursor is.
      if (const std::string answers = screen_.Take_Answers(); !answers.empty()) Send(answers);
      deadline = now + quiet;
    }
    return b;
  }

  // CPU time its threads have used so far, from the scheduler's count in nanoseconds.
  double Cpu_Seconds() const {
    double ns = 0;
    std::error_code error;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task", error)) {
      std::ifstream in(task.path() / "schedstat");
      double run = 0;
      if (in >> run) ns += run;
    }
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
  pid_t pid_ = -1;
  int master_ = -1;
  bool reaped_ = false;
  Clock::time_point start_;
  vt::Screen screen_;
};

// Bytes written for a change against the fewest the search finds for it, and the bound no
// program can go under.
struct Cost {
  std::size_t bytes = 0, least = 0, least_printing = 0, bound = 0;
  int cells = 0;
};

std::string Bytes_Vs_Least(const std::vector<Cost>& runs) {
  if (runs.empty()) return "-";
  std::vector<double> bytes, least, printing, bound, cells;
  for (const Cost& c : runs) {
    bytes.push_back(static_cast<double>(c.bytes));
    least.push_back(static_cast<double>(c.least));
    printing.push_back(static_cast<double>(c.least_printing));
    bound.push_back(static_cast<double>(c.bound));
    cells.push_back(c.cells);
  }
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const double b = median(bytes), l = median(least), p = median(printing), n = median(bound);
  char s[160];
  std::snprintf(s, sizeof s, "%.0f / %.0f (%.2fx) / %.0f (%.2fx) / %.0f, %.0f cells", b, l,
                l > 0 ? b / l : 0.0, p, p > 0 ? b / p : 0.0, n, median(cells));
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

Cost Change_Cost(const vt::Screen& before, const vt::Screen& after, std::size_t bytes) {
  const Cost cost{bytes, bench::Least_Bytes(before, after),
                  bench::Least_Bytes(before, after, bench::Sequences::Printing),
                  bench::Lower_Bound(before, after), bench::Changed_Cells(before, after)};
  // What was sent can beat the search, never the bound: a bound above it is a fault of the bound.
  if (cost.bytes < cost.bound)
    std::fprintf(stderr, "bound %zu above the %zu bytes sent\n", cost.bound, cost.bytes);
  return cost;
}

// A change made by one key.
Cost Key_Cost(Session& s, std::string_view key, Clock::duration quiet = 150ms) {
  const vt::Screen before = s.Screen();
  s.Send(key);
  const Burst b = s.Read(quiet, 1s);
  return Change_Cost(before, s.Screen(), b.bytes.size());
}

// An arrow key as the terminal sends it: in the application mode when the program asked for it.
std::string Arrow(const Session& s, char final) {
  return std::string(s.Screen().Mode(1) ? "\x1bO" : "\x1b[") + final;
}

// What one program is measured for, run by run.
struct Program {
  Program(std::string name_, std::vector<std::string> menu_, std::vector<std::string> form_,
          std::string open_form_, std::string next_field_, std::string menu_status_ = "")
      : name(std::move(name_)),
        menu(std::move(menu_)),
        form(std::move(form_)),
        open_form(std::move(open_form_)),
        next_field(std::move(next_field_)),
        menu_status(std::move(menu_status_)) {}

  std::string name;
  std::vector<std::string> menu;  // argv of its menu, empty if it has none
  std::vector<std::string> form;  // argv of its form
  std::string open_form;          // keys from the start to its first form
  std::string next_field;         // the key to the next field: "tab" or "down"
  std::string menu_status;        // text on the last row once an intro has given way to the menu
  std::vector<double> starts, latencies;
  std::vector<Cost> first_screen, move, form_screen, typed, field_change;
  std::string cpu = "-", waiting_bytes = "-", memory = "-";
};

// One start of the menu: the first frame, a light-bar move, the answer to 40 keys.
// The first frame is timed as the start-up bench times it: the first burst of output, ended by
// 20 ms without any. The first screen's bytes are those of the first output that 300 ms of
// silence end, or, after an intro, of the burst that puts up the menu's status line, over the
// intro's last screen.
struct First {
  Burst burst, first;
  vt::Screen before{80, 25};
};

First Read_First_Screen(Session& s, const Program& p) {
  First f;
  f.burst = f.first = s.Read(20ms, 3s);
  const Burst rest = s.Read(300ms, 300ms);
  f.burst.bytes += rest.bytes;
  if (!rest.bytes.empty()) f.burst.last = rest.last;
  for (int i = 0; i < 30 && !p.menu_status.empty() &&
                  s.Screen().Row_Text(24).find(p.menu_status) == std::string::npos;
       ++i) {
    f.before = s.Screen();
    f.burst = s.Read(300ms, 3s);
  }
  return f;
}

void Menu_Run(Program& p) {
  Session s(p.menu);
  const First first = Read_First_Screen(s, p);
  p.starts.push_back(Ms(first.first.last - s.Start()));
  p.first_screen.push_back(Change_Cost(first.before, s.Screen(), first.burst.bytes.size()));
  const std::string down = Arrow(s, 'B'), up = Arrow(s, 'A');
  p.move.push_back(Key_Cost(s, down));
  Key_Cost(s, up);
  for (int i = 0; i < 40; ++i) {
    // Timed from before the write: a loaded machine may run the program, and let it answer,
    // before the write returns to the bench.
    const auto sent = Clock::now();
    s.Send(i % 2 ? up : down);
    const Burst b = s.Read(30ms, 1s);
    if (!b.bytes.empty()) p.latencies.push_back(Ms(b.first - sent));
  }
}

// One opening of the form: its first screen, a typed character, the move to the next field.
void Form_Run(Program& p) {
  Session s(p.form);
  const First first = Read_First_Screen(s, p);
  vt::Screen before = first.before;
  std::size_t bytes = first.burst.bytes.size();
  if (!p.open_form.empty()) {
    before = s.Screen();
    s.Send(p.open_form);
    bytes = s.Read(300ms, 1s).bytes.size();
  }
  if (!s.Screen().Cursor_Visible()) return;  // no form came up
  p.form_screen.push_back(Change_Cost(before, s.Screen(), bytes));
  p.typed.push_back(Key_Cost(s, "x"));
  p.field_change.push_back(Key_Cost(s, p.next_field == "tab" ? "\t" : Arrow(s, 'B')));
}

// Left alone on its menu (or form) for 10 s: CPU, bytes written, then its peak memory.
void Idle_Run(Program& p) {
  Session s(p.menu.empty() ? p.form : p.menu);
  Read_First_Screen(s, p);
  const double cpu_before = s.Cpu_Seconds();
  const Burst idle = s.Read(10s, 10s);
  p.cpu = Format("%.3f s", s.Cpu_Seconds() - cpu_before);
  p.waiting_bytes = std::to_string(idle.bytes.size());
  p.memory = Format("%.2f MiB", static_cast<double>(s.End()) / 1024.0);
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

  std::vector<std::string> dialog_menu = menu("dialog", "--no-tags");
  Program ours{"vkcappgen", {program}, {program}, "\r", "tab", "Slap Enter"};
  Program whiptail{"whiptail --menu", menu("whiptail", "--notags"), {}, "", ""};
  Program dialog{"dialog --menu / --form", dialog_menu, form, "", "down"};
  std::vector<Program*> programs = {&ours, &whiptail, &dialog};

  // Rounds in which every program runs once, in a new order each time, so that a burst of load
  // on the machine does not land on one program alone.
  struct Job {
    Program* program;
    void (*run)(Program&);
  };
  std::vector<Job> jobs;
  for (Program* p : programs) {
    jobs.push_back({p, Menu_Run});
    if (!p->form.empty()) jobs.push_back({p, Form_Run});
  }
  std::mt19937 shuffle(static_cast<unsigned>(Clock::now().time_since_epoch().count()));
  for (int round = 0; round < Rounds; ++round) {
    std::shuffle(jobs.begin(), jobs.end(), shuffle);
    for (const Job& j : jobs) j.run(*j.program);
  }
  std::shuffle(programs.begin(), programs.end(), shuffle);
  for (Program* p : programs) Idle_Run(*p);

  const auto row = [&](const char* what, auto value) {
    std::printf("| %s | %s | %s | %s |\n", what, value(ours).c_str(), value(whiptail).c_str(),
                value(dialog).c_str());
  };
  std::printf(
      "| 80x25 pty, median of %d rounds | vkcappgen | whiptail --menu | "
      "dialog --menu / --form |\n|---|---|---|---|\n",
      Rounds);
  row("first screen: bytes / best found / best printing / bound",
      [](Program& p) { return Bytes_Vs_Least(p.first_screen); });
  row("light-bar move (Down): bytes / best found / best printing / bound",
      [](Program& p) { return Bytes_Vs_Least(p.move); });
  row("form's first screen (Enter on the menu): bytes / best found / best printing / bound",
      [](Program& p) { return Bytes_Vs_Least(p.form_screen); });
  row("typed character in a field: bytes / best found / best printing / bound",
      [](Program& p) { return Bytes_Vs_Least(p.typed); });
  row("next field (Tab; dialog: Down): bytes / best found / best printing / bound",
      [](Program& p) { return Bytes_Vs_Least(p.field_change); });
  row("CPU over 10 s of waiting", [](Program& p) { return p.cpu; });
  row("bytes written while waiting", [](Program& p) { return p.waiting_bytes; });
  row("key to first answer byte (median)",
      [](Program& p) { return Format("%.3f ms", Median(p.latencies)); });
  row("start to first frame complete (median)",
      [](Program& p) { return Format("%.2f ms", Median(p.starts)); });
  row("peak memory (ru_maxrss)", [](Program& p) { return p.memory; });
  return 0;
}
