// The news and rules viewer on long files: generated files of 100,000 and 1,000,000 lines of 80
// characters, side by side with `wc -l` (the least cost of reading a file once) and `less`
// (opening the file and going to its end). Prints a Markdown table.
//
//   vkc_viewer_bench [DIRECTORY]   (where the files are generated; a temporary one by default)
//
// Each measurement runs in a child process of its own, so that its peak memory (ru_maxrss from
// wait4) is its own. The viewer runs inside the child on the scripted PC of the tests, so what is
// timed is the program's own work, without any terminal.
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
#include <string>
#include <vector>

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

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  fs::path root;
  bool made = false;
  if (argc > 1) {
    root = argv[1];
    fs::create_directories(root);
  } else {
    std::string pattern = (fs::temp_directory_path() / "vkc-viewer-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    root = pattern;
    made = true;
  }

  std::printf("| lines of 80 characters | 100,000 | 1,000,000 |\n|---|---|---|\n");
  struct Column {
    int lines = 0;
    std::uintmax_t bytes = 0;
    Run wc, less;
    ViewerFigures viewer;
  };
  std::vector<Column> columns(2);
  columns[0].lines = 100000;
  columns[1].lines = 1000000;
  for (Column& c : columns) {
    const fs::path dir = root / std::to_string(c.lines);
    fs::create_directories(dir);
    const fs::path file = dir / "VKCNEWS.NOT";
    Generate(file.string(), c.lines);
    c.bytes = fs::file_size(file);
    // Page cache warmed once; then the median of five runs.
    Run_Quietly({"wc", "-l", file.string()});
    std::vector<double> wc_ms, less_ms;
    for (int i = 0; i < 5; ++i) {
      c.wc = Run_Quietly({"wc", "-l", file.string()});
      wc_ms.push_back(c.wc.ms);
    }
    c.wc.ms = Median(wc_ms);
    char mark[16];
    std::snprintf(mark, sizeof mark, "%07d", c.lines);
    for (int i = 0; i < 3; ++i) {
      c.less = Run_Less(file.string(), mark);
      less_ms.push_back(c.less.ms);
    }
    c.less.ms = Median(less_ms);
    // Room for every line: the file's size plus an entry per line, with some to spare.
    const std::size_t budget = c.bytes + 64 * static_cast<std::size_t>(c.lines) + (1 << 20);
    std::vector<ViewerFigures> runs;
    for (int i = 0; i < 5; ++i) runs.push_back(Run_Viewer(dir.string(), budget));
    c.viewer = runs.back();
    c.viewer.times = bench::Median_Times(runs.size(), [&](std::size_t i) { return runs[i].times; });
  }
  const auto row = [&](const char* what, const std::function<std::string(const Column&)>& cell) {
    std::printf("| %s |", what);
    for (const Column& c : columns) std::printf(" %s |", cell(c).c_str());
    std::printf("\n");
  };
  const auto fmt = [](const char* f, double v) {
    char s[64];
    std::snprintf(s, sizeof s, f, v);
    return std::string(s);
  };
  row("file size", [&](const Column& c) { return fmt("%.1f MB", c.bytes / 1e6); });
  row("`wc -l`", [&](const Column& c) { return fmt("%.1f ms", c.wc.ms); });
  row("`less +G` to its last line", [&](const Column& c) { return fmt("%.1f ms", c.less.ms); });
  row("viewer: Alt-N to the first painted window",
      [&](const Column& c) { return fmt("%.1f ms", c.viewer.times.first_window_ms); });
  row("... against `wc -l`", [&](const Column& c) {
    return fmt("%.2fx", c.viewer.times.first_window_ms / std::max(c.wc.ms, 1e-9));
  });
  row("viewer: Alt-N again, same process",
      [&](const Column& c) { return fmt("%.1f ms", c.viewer.times.again_window_ms); });
  row("... against `wc -l`", [&](const Column& c) {
    return fmt("%.2fx", c.viewer.times.again_window_ms / std::max(c.wc.ms, 1e-9));
  });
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
  row("peak memory: `wc -l`",
      [&](const Column& c) { return fmt("%.1f MiB", c.wc.peak_kib / 1024.0); });
  row("peak memory: `less +G`",
      [&](const Column& c) { return fmt("%.1f MiB", c.less.peak_kib / 1024.0); });
  row("peak memory: viewer",
      [&](const Column& c) { return fmt("%.1f MiB", c.viewer.peak_kib / 1024.0); });
  row("peak memory: viewer, before loading",
      [&](const Column& c) { return fmt("%.1f MiB", c.viewer.times.rss_before_kib / 1024.0); });
  row("goal: file size + 40 bytes a line", [&](const Column& c) {
    return fmt("%.1f MiB", (static_cast<double>(c.bytes) + 40.0 * c.lines) / (1024.0 * 1024.0));
  });
  if (made) fs::remove_all(root);
  return 0;
}
