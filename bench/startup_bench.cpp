// What a start costs, measured from outside as a user meets it: the program, whiptail and dialog
// started in an 80x25 pseudo-terminal, in interleaved rounds. For each: the time from just before
// the fork to the last byte of the first frame (the first burst of output, ended by 20 ms without
// any), above the exec floor (the same for /bin/echo writing one line: a fork, an exec and a
// write, timed the same way, to the last byte of its output); and, once the
// menu is up and 200 ms have passed, its peak memory (VmHWM), the shared libraries it has mapped,
// the CPU time of all its threads so far (those that have ended too: from wait4 once it is
// killed) and what it wrote on standard error. Each round runs the programs in a new order, so a
// burst of load on the machine does not fall on one of them alone. Prints a Markdown table of
// medians. The program runs without a sound device, with ALSA's null device (a HOME of the
// bench's own whose .asoundrc makes it the default) and with SDL's dummy driver. Then, once for
// each of those three, the wake-ups of its threads idle at the menu: their context switches over
// 10 s, from 8 s after the start (the intro over, a silent sound device closed).
//
//   vkc_startup_bench PROGRAM [ROUNDS]      (PROGRAM: the path of vkcappgen)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "pty_child.h"
#include "vt_model.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Program {
  std::string name;
  std::vector<std::string> argv;
  std::string menu_text;  // on the screen once the menu is up
  std::vector<double> start_ms, hwm_kib, libraries, cpu_ms;
  std::string error_output;
  std::vector<std::pair<std::string, std::string>> environment = {};
  std::string home = {};  // its HOME, when not the bench's own
  long idle_wakeups = -1;
};

// The child takes the bench's environment as it is at the fork; HOME is set there for the one
// start only, since the pty's own settings leave a variable the bench has alone.
class HomeFor {
 public:
  explicit HomeFor(const std::string& home) : set_(!home.empty()) {
    if (!set_) return;
    if (const char* old = std::getenv("HOME")) old_ = old;
    setenv("HOME", home.c_str(), 1);
  }
  ~HomeFor() {
    if (set_) setenv("HOME", old_.c_str(), 1);
  }
  HomeFor(const HomeFor&) = delete;
  HomeFor& operator=(const HomeFor&) = delete;

 private:
  bool set_;
  std::string old_;
};

pid_t Start(const Program& p, int& master, int error_fd) {
  const HomeFor home(p.home);
  return bench::Start_In_Pty(p.argv, master, p.environment, error_fd);
}

struct Status {
  long hwm_kib = 0;
  int libraries = 0;
};

Status Read_Status(pid_t pid) {
  Status s;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) s.hwm_kib = std::stol(line.substr(6));
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::set<std::string> libraries;
  for (std::string line; std::getline(maps, line);) {
    const auto slash = line.find('/');
    if (slash == std::string::npos) continue;
    const std::string path = line.substr(slash);
    if (path.find(".so") != std::string::npos) libraries.insert(path);
  }
  s.libraries = static_cast<int>(libraries.size());
  return s;
}

// One start: the first frame's time, then the menu's status.
void Run(Program& p) {
  int errors[2];
  if (pipe2(errors, O_CLOEXEC) != 0) return;
  int master = -1;
  const Clock::time_point start = Clock::now();
  const pid_t pid = Start(p, master, errors[1]);
  close(errors[1]);
  const bool floor = p.menu_text.empty();
  vt::Screen screen(80, 25);
  std::optional<Clock::time_point> last_of_first;
  Clock::time_point last_byte{};
  bool menu = p.menu_text.empty();
  const Clock::time_point give_up = start + 20s;
  while (Clock::now() < give_up) {
    pollfd fd{master, POLLIN, 0};
    const int ready = poll(&fd, 1, 20);
    if (ready == 0) {
      if (last_byte != Clock::time_point{} && !last_of_first) last_of_first = last_byte;
      if (last_of_first && menu) break;
      continue;
    }
    char buffer[65536];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) {  // it ended, and with it its output
      if (last_byte != Clock::time_point{} && !last_of_first) last_of_first = last_byte;
      break;
    }
    last_byte = Clock::now();
    screen.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    if (!menu) {
      for (int row = 0; row < 25 && !menu; ++row)
        menu = screen.Row_Text(row).find(p.menu_text) != std::string::npos;
    }
  }
  if (last_of_first) p.start_ms.push_back(Ms(*last_of_first - start));
  if (floor) {
    waitpid(pid, nullptr, 0);
    close(errors[0]);
    close(master);
    return;
  }
  // Some quiet for the menu to settle, then what it holds.
  usleep(200000);
  const Status s = Read_Status(pid);
  p.hwm_kib.push_back(static_cast<double>(s.hwm_kib));
  p.libraries.push_back(s.libraries);
  // Killed where it stands, its user and system time are every thread's, ended ones too.
  kill(pid, SIGKILL);
  rusage ru{};
  wait4(pid, nullptr, 0, &ru);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  p.cpu_ms.push_back(ms(ru.ru_utime) + ms(ru.ru_stime));
  char buffer[4096];
  for (ssize_t n; (n = read(errors[0], buffer, sizeof buffer)) > 0;)
    p.error_output.append(buffer, static_cast<std::size_t>(n));
  close(errors[0]);
  close(master);
}

// The voluntary and involuntary context switches of every thread the process has now.
long Context_Switches(pid_t pid) {
  long switches = 0;
  std::error_code error;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
          line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
        switches += std::stol(line.substr(line.find(':') + 1));
    }
  }
  return switches;
}

// Output read and dropped until `until`; whether the menu's text showed meanwhile.
bool Drain(int master, Clock::time_point until, vt::Screen& screen, const std::string& text) {
  bool seen = false;
  for (Clock::time_point now = Clock::now(); now < until; now = Clock::now()) {
    pollfd fd{master, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
    if (poll(&fd, 1, static_cast<int>(left.count()) + 1) <= 0) continue;
    char buffer[65536];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) return seen;
    screen.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    for (int row = 0; row < 25 && !seen; ++row)
      seen = screen.Row_Text(row).find(text) != std::string::npos;
  }
  return seen;
}

// Its threads' wake-ups idle at the menu: from 8 s after the start, over 10 s.
void Idle_Wakeups(Program& p) {
  int master = -1;
  const Clock::time_point start = Clock::now();
  const pid_t pid = Start(p, master, -1);
  vt::Screen screen(80, 25);
  if (pid > 0 && Drain(master, start + 8s, screen, p.menu_text)) {
    const long before = Context_Switches(pid);
    Drain(master, start + 18s, screen, p.menu_text);
    p.idle_wakeups = Context_Switches(pid) - before;
  }
  if (pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  close(master);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PATH-OF-vkcappgen [ROUNDS]\n", argv[0]);
    return 2;
  }
  const std::string program = argv[1];
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 15;
  const auto menu = [](const std::string& tool, const std::string& no_tags) {
    std::vector<std::string> a = {tool, no_tags, "--menu", "Choose", "14", "50", "6"};
    for (int i = 1; i <= 6; ++i) {
      a.push_back(std::to_string(i));
      a.push_back("Item " + std::to_string(i));
    }
    return a;
  };
  // A HOME whose ALSA configuration makes the null device the default.
  std::string pattern = (std::filesystem::temp_directory_path() / "vkc-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  const std::filesystem::path alsa_home = pattern;
  std::ofstream(alsa_home / ".asoundrc") << "pcm.!default { type null }\n";
  std::vector<Program> programs = {
      {"exec floor (/bin/echo)", {"echo", "x"}, "", {}, {}, {}, {}, ""},
      {"vkcappgen", {program}, "Slap Enter", {}, {}, {}, {}, ""},
      {"vkcappgen --quiet", {program, "--quiet"}, "Slap Enter", {}, {}, {}, {}, ""},
      // With a sound device: ALSA's null device, which takes the samples and plays nothing.
      {"vkcappgen, ALSA's null device",
       {program},
       "Slap Enter",
       {},
       {},
       {},
       {},
       "",
       {},
       alsa_home.string()},
      // The window module and its sound libraries loaded: SDL's driver asked for by name.
      {"vkcappgen, SDL's dummy sound",
       {program},
       "Slap Enter",
       {},
       {},
       {},
       {},
       "",
       {{"SDL_AUDIODRIVER", "dummy"}}},
      {"whiptail --menu", menu("whiptail", "--notags"), "Item 6", {}, {}, {}, {}, ""},
      {"dialog --menu", menu("dialog", "--no-tags"), "Item 6", {}, {}, {}, {}, ""},
  };
  std::vector<Program*> order;
  for (Program& p : programs) order.push_back(&p);
  std::mt19937 shuffle(static_cast<unsigned>(Clock::now().time_since_epoch().count()));
  for (int round = 0; round < rounds; ++round) {
    std::shuffle(order.begin(), order.end(), shuffle);
    for (Program* p : order) Run(*p);
  }
  for (Program& p : programs)
    if (p.name.rfind("vkcappgen", 0) == 0 && p.name != "vkcappgen --quiet") Idle_Wakeups(p);
  std::error_code ignored;
  std::filesystem::remove_all(alsa_home, ignored);
  const double floor = Median(programs[0].start_ms);
  const auto named = [&](const std::string& name) -> const Program& {
    return *std::find_if(programs.begin(), programs.end(),
                         [&](const Program& p) { return p.name == name; });
  };
  const double whiptail = Median(named("whiptail --menu").start_ms) - floor;
  std::printf(
      "| 80x25 pty, median of %d interleaved rounds | first frame | above the floor | vs "
      "whiptail | VmHWM at the menu | shared libraries | CPU to the menu | standard error |\n"
      "|---|---|---|---|---|---|---|---|\n",
      rounds);
  for (const Program& p : programs) {
    const double start = Median(p.start_ms);
    if (p.menu_text.empty()) {
      std::printf("| %s | %.2f ms | - | - | - | - | - | - |\n", p.name.c_str(), start);
      continue;
    }
    std::printf("| %s | %.2f ms | %.2f ms | %.2fx | %.2f MiB | %.0f | %.2f ms | %zu bytes |\n",
                p.name.c_str(), start, start - floor, (start - floor) / whiptail,
                Median(p.hwm_kib) / 1024.0, Median(p.libraries), Median(p.cpu_ms),
                p.error_output.size());
  }
  std::printf(
      "\n| idle at the menu, from 8 s after the start, over 10 s | wake-ups |\n|---|---|\n");
  for (const Program& p : programs)
    if (p.idle_wakeups >= 0) std::printf("| %s | %ld |\n", p.name.c_str(), p.idle_wakeups);
  // The goals, from the same run: memory at the menu no more than dialog's, the start at most
  // 0.6 of whiptail's above the floor, few shared libraries, and sound at most doubling the CPU
  // and asleep at the quiet menu.
  const Program& vkc = named("vkcappgen");
  const Program& dialog = named("dialog --menu");
  const Program& sound = named("vkcappgen, ALSA's null device");
  const auto goal = [](const char* what, bool met, double figure, double limit) {
    std::printf("- %s: %.2f against at most %.2f: %s\n", what, figure, limit,
                met ? "met" : "NOT met");
  };
  std::printf("\n");
  goal("VmHWM at the menu, MiB (dialog's)", Median(vkc.hwm_kib) <= Median(dialog.hwm_kib),
       Median(vkc.hwm_kib) / 1024.0, Median(dialog.hwm_kib) / 1024.0);
  goal("start above the floor, ms (0.6 of whiptail's)",
       Median(vkc.start_ms) - floor <= 0.6 * whiptail, Median(vkc.start_ms) - floor,
       0.6 * whiptail);
  goal("shared libraries", Median(vkc.libraries) <= 6, Median(vkc.libraries), 6);
  goal("CPU to the menu with ALSA's null device, ms (twice without)",
       Median(sound.cpu_ms) <= 2 * Median(vkc.cpu_ms), Median(sound.cpu_ms),
       2 * Median(vkc.cpu_ms));
  goal("shared libraries with ALSA's null device", Median(sound.libraries) <= 6,
       Median(sound.libraries), 6);
  goal("wake-ups idle at the menu over 10 s with ALSA's null device", sound.idle_wakeups == 0,
       static_cast<double>(sound.idle_wakeups), 0);
  return 0;
}
