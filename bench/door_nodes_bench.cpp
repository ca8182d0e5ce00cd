// Many nodes of a board at once: NODES doors started together on this machine, each a real
// program with a DOOR32.SYS of its own naming a TCP connection the bench accepted on the
// loopback, and the bench as every caller. Each caller waits for the menu, opens the CODER form,
// types its own handle and answers in pieces of at most 100 keys as a person types (the next
// piece once the screen shows the last and the door has been quiet for 30 ms), saves with F10,
// waits for the menu and hangs up.
// Every file must then be whole (its exact bytes), the shared upload folder must hold nothing
// else (no temporary), and every door must have ended with code 0.
//
//   vkc_door_nodes_bench PROGRAM [NODES [ROUNDS]]   (default 100 nodes, 3 rounds)
//
// Each round runs 1 node, then NODES; prints a Markdown table of the medians over the rounds:
// wall time from the first start to the last exit, a node's time from its start to its exit,
// peak resident memory (VmHWM, read every 200 ms and just before the hang-up; not ru_maxrss,
// which also counts the bench's own pages the child held between fork and exec), the most
// resident at one moment over all nodes (VmRSS and PSS, summed every 200 ms), CPU time (user and
// system, from wait4), and the load average. Exit status 1 when a file, a folder or an exit code
// was wrong, or a node did not finish within 120 s.
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "door_node.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto Quiet = 30ms;
constexpr auto Round_Limit = 120s;
constexpr std::size_t Piece_Bytes = 100;  // well within the 128 keys a door takes ahead
constexpr int Answers = 12;               // the CODER form's fields after the handle
constexpr std::string_view F10 = "\x1b[21~";

// A node's handle: four characters of its own for the file name, then a name.
std::string Handle(int node) {
  char s[32];
  std::snprintf(s, sizeof s, "N%03d Caller", node);
  return s;
}

std::string Answer(int node, int field) {
  char s[32];
  std::snprintf(s, sizeof s, "node %03d field %02d end", node, field);  // 20 characters
  return s;
}

std::string File_Name(int node) {
  return Handle(node).substr(0, 4) + "-cod.vkc";
}

std::string Whole_File(int node) {
  std::string s = Handle(node) + "\r\n";
  for (int field = 2; field < 2 + Answers; ++field) s += Answer(node, field) + "\r\n";
  return s;
}

// The form's keys in pieces, each ending at a field's end, and what the caller then sees.
struct Piece {
  std::string keys;
  std::string echo;  // the last text typed
};
std::vector<Piece> Form_Pieces(int node) {
  std::vector<Piece> pieces{{Handle(node), Handle(node)}};
  for (int field = 2; field < 2 + Answers; ++field) {
    const std::string answer = Answer(node, field);
    if (pieces.back().keys.size() + 1 + answer.size() > Piece_Bytes) pieces.emplace_back();
    pieces.back().keys += "\t" + answer;
    pieces.back().echo = answer;
  }
  return pieces;
}

bool Shows(const vt::Screen& s, std::string_view text) {
  for (int row = 0; row < s.Rows(); ++row)
    if (s.Row_Text(row).find(text) != std::string::npos) return true;
  return false;
}

bool Row_Has(const vt::Screen& s, int row, std::string_view text) {
  return s.Row_Text(row).find(text) != std::string::npos;
}
bool Menu_Up(const vt::Screen& s) {
  return Row_Has(s, 24, "Slap Enter") && !Row_Has(s, 23, "Enter your handle right there");
}
bool Form_Up(const vt::Screen& s) {
  return Row_Has(s, 23, "Enter your handle right there");
}

long Proc_Kib(pid_t pid, const char* file, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  const std::size_t length = std::strlen(field);
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, length, field) == 0) return std::atol(line.c_str() + length);
  return 0;
}

std::string Load_Average() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

double Cpu_Seconds(const rusage& u) {
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Node {
  enum class Step { Menu, Form, Typing, Saving, Gone, Ended };
  int number = 0;
  pid_t pid = -1;
  int caller = -1;
  bench::CallerScreen screen;
  Step step = Step::Menu;
  std::vector<Piece> pieces;
  std::size_t next_piece = 0;  // the piece typed last is the one before
  Clock::time_point last_output, started, menu_up, ended;
  long hwm_kib = 0;
  rusage usage{};
  int status = -1;
  std::string fault;

  void Send(std::string_view keys) {
    // The door reads its caller all the time: a few hundred bytes always go at once.
    if (::write(caller, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
      fault = "could not send keys";
  }
  void Hang_Up() {
    hwm_kib = std::max(hwm_kib, Proc_Kib(pid, "status", "VmHWM:"));
    ::close(caller);
    caller = -1;
    step = Step::Gone;
  }
};

struct RoundResult {
  bool ok = true;
  double wall = 0, starting = 0, menu_median = 0, session_median = 0, session_max = 0;
  long hwm_max = 0, hwm_median = 0, hwm_sum = 0;
  long rss_total_peak = 0, pss_total_peak = 0;
  double cpu_median = 0, cpu_max = 0, cpu_total = 0, bench_cpu = 0;
  std::string load_before, load_after;
};

template <typename T>
T Median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? T{} : v[v.size() / 2];
}

RoundResult Run_Round(const std::string& program, int count) {
  RoundResult result;
  char pattern[] = "/tmp/vkc-nodes-XXXXXX";
  if (!::mkdtemp(pattern)) {
    result.ok = false;
    return result;
  }
  const fs::path folder = pattern, uploads = folder / "uploads";
  fs::create_directory(uploads);
  result.load_before = Load_Average();
  rusage bench_before{};
  ::getrusage(RUSAGE_SELF, &bench_before);

  bench::DoorListener listener(count);
  std::vector<Node> nodes(static_cast<std::size_t>(count));
  const auto start = Clock::now();
  for (int n = 0; n < count; ++n) {
    Node& node = nodes[static_cast<std::size_t>(n)];
    node.number = n + 1;
    node.pieces = Form_Pieces(node.number);
    char name[16];
    std::snprintf(name, sizeof name, "node%03d", node.number);
    fs::create_directory(folder / name);
    bench::DoorNodeSetup setup;
    setup.program = program;
    setup.folder = folder / name;
    setup.connection = listener.Connect(node.caller);
    setup.node = node.number;
    setup.handle = Handle(node.number);
    setup.args = {"--upload-dir", uploads.string()};
    node.started = Clock::now();
    node.pid = setup.connection >= 0 ? bench::Start_Door_Node(setup) : -1;
    if (node.pid < 0) node.fault = "did not start";
  }

  result.starting = Seconds(Clock::now() - start);
  int ended = 0;
  auto next_sample = start;
  std::vector<pollfd> fds;
  while (ended < count) {
    const auto now = Clock::now();
    if (now - start > Round_Limit) break;
    if (now >= next_sample) {
      long rss = 0, pss = 0;
      for (Node& node : nodes) {
        if (node.step == Node::Step::Ended) continue;
        if (node.step != Node::Step::Gone)  // a zombie has no memory left to tell of
          node.hwm_kib = std::max(node.hwm_kib, Proc_Kib(node.pid, "status", "VmHWM:"));
        rss += Proc_Kib(node.pid, "status", "VmRSS:");
        pss += Proc_Kib(node.pid, "smaps_rollup", "Pss:");
      }
      result.rss_total_peak = std::max(result.rss_total_peak, rss);
      result.pss_total_peak = std::max(result.pss_total_peak, pss);
      next_sample = now + 200ms;
    }
    fds.clear();
    for (const Node& node : nodes)
      if (node.caller >= 0) fds.push_back({node.caller, POLLIN, 0});
    ::poll(fds.data(), fds.size(), 5);
    for (Node& node : nodes) {
      if (node.step == Node::Step::Ended) continue;
      if (node.caller >= 0) {
        char buffer[65536];
        ssize_t n;
        while ((n = ::read(node.caller, buffer, sizeof buffer)) > 0) {
          node.screen.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
          node.last_output = Clock::now();
        }
        if (n == 0) {
          node.fault = "the door hung up on its caller";
          ::close(node.caller);
          node.caller = -1;
          node.step = Node::Step::Gone;
        }
      }
      const vt::Screen& s = node.screen.Screen();
      const auto quiet = Clock::now() - node.last_output >= Quiet;
      switch (node.step) {
        case Node::Step::Menu:
          if (Menu_Up(s)) {
            node.menu_up = Clock::now();
            node.Send("\r");
            node.step = Node::Step::Form;
          }
          break;
        case Node::Step::Form:
          if (Form_Up(s)) {
            node.Send(node.pieces[node.next_piece++].keys);
            node.step = Node::Step::Typing;
          }
          break;
        case Node::Step::Typing:
          // The caller sees what was typed last before typing on.
          if (!quiet || !Shows(s, node.pieces[node.next_piece - 1].echo)) break;
          if (node.next_piece < node.pieces.size()) {
            node.Send(node.pieces[node.next_piece++].keys);
          } else {
            node.Send(F10);
            node.step = Node::Step::Saving;
          }
          break;
        case Node::Step::Saving:
          if (Menu_Up(s)) node.Hang_Up();
          break;
        case Node::Step::Gone:
          if (::wait4(node.pid, &node.status, WNOHANG, &node.usage) == node.pid) {
            node.ended = Clock::now();
            node.step = Node::Step::Ended;
            ++ended;
          }
          break;
        case Node::Step::Ended:
          break;
      }
    }
  }
  result.wall = Seconds(Clock::now() - start);
  rusage bench_after{};
  ::getrusage(RUSAGE_SELF, &bench_after);
  result.bench_cpu = Cpu_Seconds(bench_after) - Cpu_Seconds(bench_before);
  result.load_after = Load_Average();

  std::vector<double> menus, sessions, cpus;
  std::vector<long> hwms;
  for (Node& node : nodes) {
    if (node.step != Node::Step::Ended) {
      node.fault = "did not end within " + std::to_string(Round_Limit.count()) + " s";
      if (node.pid > 0) {
        ::kill(node.pid, SIGKILL);
        ::waitpid(node.pid, nullptr, 0);
      }
    } else if (!WIFEXITED(node.status) || WEXITSTATUS(node.status) != 0) {
      node.fault = "ended with status " + std::to_string(node.status);
    }
    std::ifstream in(uploads / File_Name(node.number), std::ios::binary);
    const std::string saved{std::istreambuf_iterator<char>(in), {}};
    if (node.fault.empty() && saved != Whole_File(node.number))
      node.fault = "its file is not whole: " + std::to_string(saved.size()) + " bytes";
    if (!node.fault.empty()) {
      result.ok = false;
      char name[16];
      std::snprintf(name, sizeof name, "node%03d", node.number);
      std::ifstream errors(folder / name / "error.txt");
      std::string message;
      std::getline(errors, message);
      std::printf("node %d: %s %s (at step %d, %zu bytes seen; the screen's last rows: |%s|%s|)\n",
                  node.number, node.fault.c_str(), message.c_str(), static_cast<int>(node.step),
                  node.screen.Bytes(), node.screen.Screen().Row_Text(23).c_str(),
                  node.screen.Screen().Row_Text(24).c_str());
      for (int row = 0; row < 25; ++row)
        std::printf("  |%s|\n", node.screen.Screen().Row_Text(row).c_str());
      if (node.caller >= 0) ::close(node.caller);
      continue;
    }
    menus.push_back(Seconds(node.menu_up - node.started));
    sessions.push_back(Seconds(node.ended - node.started));
    cpus.push_back(Cpu_Seconds(node.usage));
    hwms.push_back(node.hwm_kib);
  }
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(uploads)) {
    (void)entry;
    ++files;
  }
  if (files != static_cast<std::size_t>(count)) {
    result.ok = false;
    std::printf("%zu files in the upload folder for %d nodes\n", files, count);
  }
  if (!sessions.empty()) {
    result.menu_median = Median(menus);
    result.session_median = Median(sessions);
    result.session_max = *std::max_element(sessions.begin(), sessions.end());
    result.cpu_median = Median(cpus);
    result.cpu_max = *std::max_element(cpus.begin(), cpus.end());
    for (double c : cpus) result.cpu_total += c;
    result.hwm_median = Median(hwms);
    result.hwm_max = *std::max_element(hwms.begin(), hwms.end());
    for (long h : hwms) result.hwm_sum += h;
  }
  fs::remove_all(folder);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [NODES [ROUNDS]]\n", argv[0]);
    return 2;
  }
  const std::string program = fs::absolute(argv[1]).string();
  const int many = argc > 2 ? std::atoi(argv[2]) : 100;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
  ::signal(SIGPIPE, SIG_IGN);
  // Two descriptors a node, for a while.
  rlimit files{};
  ::getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &files);

  std::vector<RoundResult> results[2];
  bool ok = true;
  for (int round = 0; round < rounds; ++round) {
    for (int which = 0; which < 2; ++which) {
      const int count = which == 0 ? 1 : many;
      RoundResult r = Run_Round(program, count);
      std::printf("round %d, %d nodes: %.2f s wall, load average %s before, %s after%s\n",
                  round + 1, count, r.wall, r.load_before.c_str(), r.load_after.c_str(),
                  r.ok ? "" : ", FAILED");
      std::fflush(stdout);
      ok = ok && r.ok;
      results[which].push_back(std::move(r));
    }
  }
  const auto median = [&](int which, auto field) {
    std::vector<double> v;
    for (const RoundResult& r : results[which]) v.push_back(static_cast<double>(r.*field));
    return Median(v);
  };
  std::printf("\n| median of %d rounds | 1 node | %d nodes |\n|---|---|---|\n", rounds, many);
  const auto row = [&](const char* what, auto field, double scale, const char* format) {
    std::printf("| %s | ", what);
    std::printf(format, median(0, field) * scale);
    std::printf(" | ");
    std::printf(format, median(1, field) * scale);
    std::printf(" |\n");
  };
  row("wall time, first start to last exit (s)", &RoundResult::wall, 1, "%.2f");
  row("starting every node, one after the other (s)", &RoundResult::starting, 1, "%.3f");
  row("a node's start to its menu, median (s)", &RoundResult::menu_median, 1, "%.2f");
  row("a node's start to its exit, median (s)", &RoundResult::session_median, 1, "%.2f");
  row("a node's start to its exit, slowest (s)", &RoundResult::session_max, 1, "%.2f");
  row("peak memory of a node, VmHWM, largest (MiB)", &RoundResult::hwm_max, 1 / 1024.0, "%.2f");
  row("peak memory of a node, VmHWM, median (MiB)", &RoundResult::hwm_median, 1 / 1024.0, "%.2f");
  row("VmHWM of all nodes added up (MiB)", &RoundResult::hwm_sum, 1 / 1024.0, "%.1f");
  row("resident at one moment, all nodes: VmRSS (MiB)", &RoundResult::rss_total_peak, 1 / 1024.0,
      "%.1f");
  row("resident at one moment, all nodes: PSS (MiB)", &RoundResult::pss_total_peak, 1 / 1024.0,
      "%.1f");
  row("CPU of a node, median (s)", &RoundResult::cpu_median, 1, "%.3f");
  row("CPU of a node, most (s)", &RoundResult::cpu_max, 1, "%.3f");
  row("CPU of all nodes (s)", &RoundResult::cpu_total, 1, "%.2f");
  row("CPU of the bench, the callers (s)", &RoundResult::bench_cpu, 1, "%.2f");
  const double ratio = median(1, &RoundResult::wall) / median(0, &RoundResult::wall);
  std::printf("\n%d nodes took %.2fx the wall time of one; every file whole: %s\n", many, ratio,
              ok ? "yes" : "NO");
  return ok ? 0 : 1;
}
