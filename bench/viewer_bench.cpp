// The news and rules viewer on long files: generated files of 100,000 and 1,000,000 lines of 80
// characters, side by side with `wc -l` (the least cost of reading a file once) and `less`
// (opening the file and going to its end). Prints a Markdown table.
//
//   vkc_viewer_bench [--program PATH] [--rounds N] [DIRECTORY]
//
// PATH is the program (by default the vkcappgen of the build tree this bench was built in), N the
// rounds (15 by default), DIRECTORY where the files are generated (a temporary one by default).
//
// In each round `wc -l` and the real program on a pseudo-terminal (Alt-N to the last byte of the
// painted window) run once on each file, in a new random order, so that the load of the machine
// falls on both alike; the figures are medians over the rounds. Then the viewer runs on the
// scripted PC of the tests, in child processes of their own, for the cost of each browse key and
// its own memory.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "viewer_pty.h"
#include "viewer_run.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Line i: its number, then letters up to 80 characters, then CR LF.
void Generate(const std::string& path, int lines) {
  std::ofstream out(path, std::ios::binary);
  std::string line(82, ' ');
  for (int i = 1; i <= lines; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "%07d", i % 10000000);
    std::memcpy(line.data(), number, 7);
    for (int c = 8; c < 80; ++c) line[c] = static_cast<char>('a' + (i + c) % 26);
    line[80] = '\r';
    line[81] = '\n';
    out.write(line.data(), 82);
  }
}

struct Run {
  double ms = 0;
  long peak_kib = 0;
};

// Runs `argv` with its output thrown away: wall time and peak memory.
Run Run_Quietly(const std::vector<std::string>& argv) {
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  rusage ru{};
  int status = 0;
  wait4(pid, &status, 0, &ru);
  return {Ms(Clock::now() - start), ru.ru_maxrss};
}

// `less +G FILE` in an 80x25 pseudo-terminal: the time until its screen shows the file's last
// line, then q; and its peak memory.
Run Run_Less(const std::string& path, const std::string& last_line_mark) {
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 25;
  int master = -1;
  const auto start = Clock::now();
  const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LESS");
    unsetenv("LESSOPEN");
    unsetenv("LESSCLOSE");
    execlp("less", "less", "+G", path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string seen;
  Run run;
  const auto give_up = start + 60s;
  while (Clock::now() < give_up) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, 100) <= 0) continue;
    char buffer[65536];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(n));
    if (seen.find(last_line_mark) != std::string::npos) {
      run.ms = Ms(Clock::now() - start);
      break;
    }
  }
  [[maybe_unused]] const ssize_t w = write(master, "q", 1);
  rusage ru{};
  int status = 0;
  for (int i = 0; i < 100; ++i) {
    char buffer[4096];
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, 20) > 0 && read(master, buffer, sizeof buffer) <= 0) {
    }
    if (wait4(pid, &status, WNOHANG, &ru) == pid) break;
    if (i == 99) {
      kill(pid, SIGKILL);
      wait4(pid, &status, 0, &ru);
    }
  }
  close(master);
  run.peak_kib = ru.ru_maxrss;
  return run;
}

// The viewer in a child: its figures come back through a pipe, its peak memory from wait4.
struct ViewerFigures {
  bench::ViewerTimes times;
  long peak_kib = 0;
};

ViewerFigures Run_Viewer(const std::string& dir, std::size_t free_bytes) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) std::abort();
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipe_fds[0]);
    if (chdir(dir.c_str()) != 0) _exit(1);
    const bench::ViewerTimes times = bench::Time_Viewer(free_bytes);
    [[maybe_unused]] const ssize_t w = write(pipe_fds[1], &times, sizeof times);
    _exit(0);
  }
  close(pipe_fds[1]);
  ViewerFigures figures;
  if (read(pipe_fds[0], &figures.times, sizeof figures.times) != sizeof figures.times)
    std::fprintf(stderr, "the viewer run in %s gave no figures\n", dir.c_str());
  close(pipe_fds[0]);
  rusage ru{};
  int status = 0;
  wait4(pid, &status, 0, &ru);
  figures.peak_kib = ru.ru_maxrss;
  return figures;
}

std::string Load_Average() {
  std::ifstream in("/proc/loadavg");
  double one = 0, five = 0, fifteen = 0;
  in >> one >> five >> fifteen;
  char s[64];
  std::snprintf(s, sizeof s, "%.2f %.2f %.2f", one, five, fifteen);
  return s;
}

// The vkcappgen of the build tree this bench is in: bench/../vkcappgen.
std::string Program_Beside_Bench() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return (self.parent_path().parent_path() / "vkcappgen").string();
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::string program = Program_Beside_Bench();
  int rounds = 15;
  fs::path root;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--program" && i + 1 < argc) {
      program = argv[++i];
    } else if (arg == "--rounds" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (arg.starts_with("-")) {
      std::fprintf(stderr, "usage: %s [--program PATH] [--rounds N] [DIRECTORY]\n", argv[0]);
      return 2;
    } else {
      root = arg;
    }
  }
  bool made = false;
  if (!root.empty()) {
    fs::create_directories(root);
  } else {
    std::string pattern = (fs::temp_directory_path() / "vkc-viewer-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    root = pattern;
    made = true;
  }

  struct Column {
    int lines = 0;
    fs::path dir, file;
    std::uintmax_t bytes = 0;
    std::size_t free_bytes = 0;
    std::vector<double> wc_ms, pty_ms, ratios;
    long wc_kib = 0, pty_kib = 0;
    bool pty_checked = true;
    Run less;
    ViewerFigures viewer;
  };
  std::vector<Column> columns(2);
  columns[0].lines = 100000;
  columns[1].lines = 1000000;
  for (Column& c : columns) {
    c.dir = root / std::to_string(c.lines);
    fs::create_directories(c.dir);
    c.file = c.dir / "VKCNEWS.NOT";
    Generate(c.file.string(), c.lines);
    c.bytes = fs::file_size(c.file);
    // Room for every line: the file's size plus an entry per line, with some to spare.
    c.free_bytes = c.bytes + 64 * static_cast<std::size_t>(c.lines) + (1 << 20);
  }
  const std::string load_before = Load_Average();

  // The page cache and the program warmed once; then the rounds, each job in a new order.
  const auto wc = [&](Column& c) { return Run_Quietly({"wc", "-l", c.file.string()}); };
  const auto pty = [&](Column& c) {
    return bench::Show_News_On_Pty(program, c.dir.string(), (c.free_bytes + 1023) / 1024);
  };
  for (Column& c : columns) {
    wc(c);
    pty(c);
  }
  struct Job {
    Column* column;
    bool viewer;
  };
  std::vector<Job> jobs;
  for (Column& c : columns) {
    jobs.push_back({&c, false});
    jobs.push_back({&c, true});
  }
  std::mt19937 shuffle(static_cast<unsigned>(Clock::now().time_since_epoch().count()));
  for (int round = 0; round < rounds; ++round) {
    std::shuffle(jobs.begin(), jobs.end(), shuffle);
    for (const Job& j : jobs) {
      Column& c = *j.column;
      if (j.viewer) {
        const bench::PtyShowing showing = pty(c);
        c.pty_ms.push_back(showing.key_to_window_ms);
        c.pty_kib = std::max(c.pty_kib, showing.peak_kib);
        c.pty_checked = c.pty_checked && showing.checked;
      } else {
        const Run run = wc(c);
        c.wc_ms.push_back(run.ms);
        c.wc_kib = std::max(c.wc_kib, run.peak_kib);
      }
    }
    for (Column& c : columns) c.ratios.push_back(c.pty_ms.back() / std::max(c.wc_ms.back(), 1e-9));
  }
  const std::string load_after = Load_Average();

  for (Column& c : columns) {
    char mark[16];
    std::snprintf(mark, sizeof mark, "%07d", c.lines);
    std::vector<double> less_ms;
    for (int i = 0; i < 3; ++i) {
      c.less = Run_Less(c.file.string(), mark);
      less_ms.push_back(c.less.ms);
    }
    c.less.ms = Median(less_ms);
    std::vector<ViewerFigures> runs;
    for (int i = 0; i < 5; ++i) runs.push_back(Run_Viewer(c.dir.string(), c.free_bytes));
    c.viewer = runs.back();
    c.viewer.times = bench::Median_Times(runs.size(), [&](std::size_t i) { return runs[i].times; });
  }

  std::printf("%u cores; load average (1, 5, 15 min) %s before the rounds, %s after them\n\n",
              std::thread::hardware_concurrency(), load_before.c_str(), load_after.c_str());
  std::printf("| lines of 80 characters | 100,000 | 1,000,000 |\n|---|---|---|\n");
  const auto row = [&](const std::string& what,
                       const std::function<std::string(const Column&)>& cell) {
    std::printf("| %s |", what.c_str());
    for (const Column& c : columns) std::printf(" %s |", cell(c).c_str());
    std::printf("\n");
  };
  const auto fmt = [](const char* f, double v) {
    char s[64];
    std::snprintf(s, sizeof s, f, v);
    return std::string(s);
  };
  const auto spread = [&](const std::vector<double>& v, const char* f) {
    const auto [low, high] = std::minmax_element(v.begin(), v.end());
    return fmt(f, Median(v)) + " (" + fmt(f, *low) + " to " + fmt(f, *high) + ")";
  };
  const std::string median_of = "median of " + std::to_string(rounds) + " rounds";
  row("file size", [&](const Column& c) { return fmt("%.1f MB", c.bytes / 1e6); });
  row("`wc -l`: fork, exec, wait; " + median_of + " (least to most)",
      [&](const Column& c) { return spread(c.wc_ms, "%.1f ms"); });
  row("viewer on a pty: Alt-N to the last byte of the painted window; " + median_of,
      [&](const Column& c) { return spread(c.pty_ms, "%.1f ms"); });
  row("... against `wc -l`: median against median",
      [&](const Column& c) { return fmt("%.2fx", Median(c.pty_ms) / Median(c.wc_ms)); });
  row("... against `wc -l` of the same round: median (least to most)",
      [&](const Column& c) { return spread(c.ratios, "%.2fx"); });
  row("viewer on a pty: every window showed its first lines",
      [&](const Column& c) { return std::string(c.pty_checked ? "yes" : "NO"); });
  row("`less +G` to its last line (median of 3)",
      [&](const Column& c) { return fmt("%.1f ms", c.less.ms); });
  row("viewer on the scripted PC: Show_News to the first wait for a key",
      [&](const Column& c) { return fmt("%.1f ms", c.viewer.times.first_window_ms); });
  row("viewer on the scripted PC: the same again, same process",
      [&](const Column& c) { return fmt("%.1f ms", c.viewer.times.again_window_ms); });
  row("viewer: Ctrl-PgDn",
      [&](const Column& c) { return fmt("%.3f ms", c.viewer.times.ctrl_pgdn_ms); });
  row("viewer: End", [&](const Column& c) { return fmt("%.3f ms", c.viewer.times.end_ms); });
  row("viewer: PgDn", [&](const Column& c) { return fmt("%.3f ms", c.viewer.times.pgdn_ms); });
  row("viewer: track click on its last cell",
      [&](const Column& c) { return fmt("%.3f ms", c.viewer.times.track_end_ms); });
  row("viewer: track click in its middle",
      [&](const Column& c) { return fmt("%.3f ms", c.viewer.times.track_middle_ms); });
  row("viewer: lines held", [&](const Column& c) { return std::to_string(c.viewer.times.lines); });
  row("viewer: every key showed what it should",
      [&](const Column& c) { return std::string(c.viewer.times.checked ? "yes" : "NO"); });
  row("peak memory: `wc -l`", [&](const Column& c) { return fmt("%.1f MiB", c.wc_kib / 1024.0); });
  row("peak memory: `less +G`",
      [&](const Column& c) { return fmt("%.1f MiB", c.less.peak_kib / 1024.0); });
  row("peak memory: the program on a pty, the window shown",
      [&](const Column& c) { return fmt("%.1f MiB", c.pty_kib / 1024.0); });
  row("peak memory: viewer on the scripted PC",
      [&](const Column& c) { return fmt("%.1f MiB", c.viewer.peak_kib / 1024.0); });
  row("peak memory: viewer on the scripted PC, before loading",
      [&](const Column& c) { return fmt("%.1f MiB", c.viewer.times.rss_before_kib / 1024.0); });
  row("goal: file size + 40 bytes a line", [&](const Column& c) {
    return fmt("%.1f MiB", (static_cast<double>(c.bytes) + 40.0 * c.lines) / (1024.0 * 1024.0));
  });
  if (made) fs::remove_all(root);
  return 0;
}
