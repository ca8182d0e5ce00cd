// What a caller on a slow link waits for: the program run as a door (a DOOR32.SYS and a socket
// pair, comm type 2) beside the program in an 80x25 pseudo-terminal, the bytes of its first
// screen, a light-bar move, a form's first screen, a typed character and a field change, against
// the least bytes for the cells that changed, and the seconds those bytes take at 9600 and
// 28800 bps; then the door on a link that carries 960 bytes a second (9600 bps), the seconds
// from connecting to the menu against the least possible. Prints Markdown tables.
//
//   vkc_door_bench PROGRAM      (PROGRAM: the path of vkcappgen)
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "least_bytes.h"
#include "pty_child.h"
#include "text/cp437.h"
#include "vt_model.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int Rounds = 5;

// One way of talking to the program: the caller's end of a socket, or a pty's master.
enum class Caller { Door, Cterm, Terminal };

class Link {
 public:
  // `pace`: the bytes a second the caller's link carries; 0 for as fast as the machine goes.
  Link(const std::string& program, Caller caller, int pace = 0)
      : door_(caller != Caller::Terminal), cterm_(caller == Caller::Cterm), pace_(pace) {
    started_ = Clock::now();
    if (door_) {
      char folder[] = "/tmp/vkc-door-bench-XXXXXX";
      folder_ = ::mkdtemp(folder) ? folder : "/tmp";
      int fds[2];
      ::socketpair(AF_UNIX, SOCK_STREAM, 0, fds);
      fd_ = fds[0];
      if (pace_ > 0) {
        // A modem holds little: what the link has not carried waits in the door.
        const int small = 1024;
        ::setsockopt(fds[1], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
        ::setsockopt(fds[0], SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
      }
      std::ofstream(folder_ + "/DOOR32.SYS")
          << "2\r\n"
          << fds[1] << "\r\n9600\r\nBench\r\n1\r\nZip Zap\r\nZip Zap\r\n50\r\n60\r\n1\r\n1\r\n";
      pid_ = ::fork();
      if (pid_ == 0) {
        ::close(fds[0]);
        ::chdir(folder_.c_str());
        ::execl(program.c_str(), program.c_str(), "--door", "DOOR32.SYS", nullptr);
        ::_exit(127);
      }
      ::close(fds[1]);
      // A CTerm terminal answers the door's question at once.
      if (cterm_) Send("\x1b[=67;84;101;114;109;1;316c");
    } else {
      pid_ = bench::Start_In_Pty({program}, fd_);
    }
  }
  ~Link() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    ::close(fd_);
    if (door_) std::filesystem::remove_all(folder_);
  }

  void Send(std::string_view keys) { (void)!::write(fd_, keys.data(), keys.size()); }

  // On a paced link: reads no faster than the link carries, until the caller's screen shows
  // `done` or `limit` passes; the seconds from the start until it did, or none.
  std::optional<double> Paced_Until(const std::function<bool(const vt::Screen&)>& done,
                                    Clock::duration limit) {
    // The link carries bytes as time passes and never more: time it had nothing to carry is
    // lost, as on a wire (a credit of 20 ms at most, for the reader's own pauses).
    const double most_credit = pace_ * 0.02;
    double credit = 0;
    auto last = Clock::now();
    const auto until = started_ + limit;
    while (Clock::now() < until) {
      const auto now = Clock::now();
      credit =
          std::min(most_credit, credit + std::chrono::duration<double>(now - last).count() * pace_);
      last = now;
      if (credit < 1) {
        std::this_thread::sleep_for(1ms);
        continue;
      }
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 1) <= 0) continue;
      char buffer[4096];
      const ssize_t n =
          ::read(fd_, buffer, std::min(sizeof buffer, static_cast<std::size_t>(credit)));
      if (n <= 0) break;
      credit -= static_cast<double>(n);
      wire_.append(buffer, static_cast<std::size_t>(n));
      if (done(Screen())) return std::chrono::duration<double>(Clock::now() - started_).count();
    }
    return std::nullopt;
  }
  double Seconds_Since_Start() const {
    return std::chrono::duration<double>(Clock::now() - started_).count();
  }

  // Output until none has come for `quiet` (waiting up to `first` for the first byte).
  std::string Read(Clock::duration quiet, Clock::duration first = 3s) {
    std::string burst;
    auto deadline = Clock::now() + first;
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      pollfd p{fd_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      char buffer[65536];
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n <= 0) break;
      burst.append(buffer, static_cast<std::size_t>(n));
      if (!door_) {  // the terminal answers where its cursor is, as xterm does
        live_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
        Send(live_.Take_Answers());
      }
      deadline = Clock::now() + quiet;
    }
    wire_ += burst;
    return burst;
  }

  // The screen as the caller's terminal shows it.
  vt::Screen Screen() const {
    vt::Screen s(80, 25);
    if (!door_) {
      s.Feed(wire_);
      return s;
    }
    // Telnet's doubled 255 undone and its option talk left out; code page 437 as UTF-8 for the
    // model, and for CTerm the control codes it shows as glyphs too.
    std::string utf8;
    for (std::size_t i = 0; i < wire_.size(); ++i) {
      const auto b = static_cast<unsigned char>(wire_[i]);
      if (b == 255 && i + 1 < wire_.size()) {
        const auto next = static_cast<unsigned char>(wire_[i + 1]);
        if (next >= 251 && next <= 254) {
          i += 2;
          continue;
        }
        if (next == 255) ++i;
      }
      const bool glyph =
          cterm_ &&
          ((b < 0x20 && b != 0 && b != 7 && b != 8 && b != 9 && b != 10 && b != 13 && b != 27) ||
           b == 0x7F);
      if (b < 0x80 && !glyph)
        utf8 += static_cast<char>(b);
      else
        text::Append_Utf8(utf8, text::Cp437_Unicode[b]);
    }
    s.Feed(utf8);
    return s;
  }

  bool door() const { return door_; }
  bool cterm() const { return cterm_; }

 private:
  bool door_, cterm_;
  int pace_;
  Clock::time_point started_;
  std::string folder_;
  int fd_ = -1;
  pid_t pid_ = -1;
  std::string wire_;
  vt::Screen live_{80, 25};
};

// The bytes that draw: a font sent to a CTerm terminal (a device control string) is no part of
// the picture, and is counted apart.
std::size_t Picture_Bytes(const std::string& burst) {
  std::size_t n = burst.size();
  for (std::size_t at = 0; (at = burst.find("\x1bP", at)) != std::string::npos;) {
    const std::size_t end = burst.find("\x1b\\", at);
    if (end == std::string::npos) break;
    n -= end + 2 - at;
    at = end + 2;
  }
  return n;
}

struct Cost {
  std::size_t bytes = 0, least = 0, printing = 0, bound = 0;
  int cells = 0;
};

// `least`: the best the search finds for the sequences the link's stream may use. The door's
// portable stream prints every cell (no REP, no erasing); its best is the printing one, which also
// allows moves and SGR codes the stream may not use. `bound`: what no program can go under.
Cost Change(const Link& link, const vt::Screen& before, std::size_t bytes) {
  const vt::Screen after = link.Screen();
  const auto encoding = link.door() ? bench::Encoding::Cp437 : bench::Encoding::Utf8;
  const std::size_t printing =
      bench::Least_Bytes(before, after, bench::Sequences::Printing, encoding);
  const std::size_t least =
      link.door() && !link.cterm()
          ? printing
          : bench::Least_Bytes(before, after, bench::Sequences::All, encoding);
  return {bytes, least, printing, bench::Lower_Bound(before, after, encoding),
          bench::Changed_Cells(before, after)};
}

bool Shows(const vt::Screen& s, int row, std::string_view text) {
  return s.Row_Text(row).find(text) != std::string::npos;
}

struct Figures {
  std::vector<std::size_t> to_menu;  // every byte from the start to the menu, a font too
  // On the fast link: seconds from the start until the menu showed, and the least bytes that
  // put the menu over the intro's last screen; on the paced link, the seconds to the menu.
  std::vector<double> fast_menu_seconds, paced_menu_seconds;
  std::vector<std::size_t> menu_least;
  std::vector<std::string> menu_rows;  // the menu as the fast link showed it, row by row
  std::vector<Cost> menu, move, form, typed, field;
};

void Round(const std::string& program, Caller caller, Figures& f) {
  Link link(program, caller);
  // The intro's lines come in bursts; the menu is the burst that puts up the status line.
  std::size_t total = 0, last = 0;
  vt::Screen before(80, 25);
  for (int i = 0; i < 20 && !Shows(link.Screen(), 24, "Slap Enter"); ++i) {
    before = link.Screen();
    const std::string burst = link.Read(300ms);
    last = Picture_Bytes(burst);
    total += burst.size();
  }
  f.to_menu.push_back(total);
  // The last burst drew the menu over the intro's last screen; it was up 300 ms of silence ago.
  f.fast_menu_seconds.push_back(link.Seconds_Since_Start() - 0.3);
  f.menu.push_back(Change(link, before, last));
  f.menu_least.push_back(f.menu.back().least);
  if (f.menu_rows.empty())
    for (int row = 0; row < 25; ++row) f.menu_rows.push_back(link.Screen().Row_Text(row));
  const auto step = [&](std::string_view keys, std::vector<Cost>& into) {
    const vt::Screen was = link.Screen();
    link.Send(keys);
    const std::size_t bytes = Picture_Bytes(link.Read(150ms));
    into.push_back(Change(link, was, bytes));
  };
  step("\x1b[B", f.move);
  step("\x1b[A\r", f.form);
  step("x", f.typed);
  step("\t", f.field);
}

constexpr int Paced_Bytes_A_Second = 960;

void Paced_Round(const std::string& program, Caller caller, Figures& f) {
  Link link(program, caller, Paced_Bytes_A_Second);
  // The whole menu, every row as on the fast link: the status line alone may come first.
  const auto seconds = link.Paced_Until(
      [&](const vt::Screen& s) {
        for (int row = 0; row < 25; ++row)
          if (s.Row_Text(row) != f.menu_rows[static_cast<std::size_t>(row)]) return false;
        return true;
      },
      60s);
  f.paced_menu_seconds.push_back(seconds.value_or(60.0));
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

std::size_t Median(std::vector<std::size_t> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

Cost Median(const std::vector<Cost>& costs) {
  std::vector<std::size_t> b, l, p, n, c;
  for (const Cost& x : costs) {
    b.push_back(x.bytes);
    l.push_back(x.least);
    p.push_back(x.printing);
    n.push_back(x.bound);
    c.push_back(static_cast<std::size_t>(x.cells));
  }
  return {Median(b), Median(l), Median(p), Median(n), static_cast<int>(Median(c))};
}

// Seconds on a serial-speed link: ten bits a byte (start, eight data, stop).
std::string Seconds(std::size_t bytes) {
  char s[64];
  std::snprintf(s, sizeof s, "%.2f s / %.2f s", bytes * 10.0 / 9600, bytes * 10.0 / 28800);
  return s;
}

std::string Show(const Cost& c) {
  char s[200];
  std::snprintf(s, sizeof s, "%zu / %zu (%.2fx) / %zu (%.2fx) / %zu, %d cells; %s", c.bytes,
                c.least, c.least ? double(c.bytes) / double(c.least) : 0.0, c.printing,
                c.printing ? double(c.bytes) / double(c.printing) : 0.0, c.bound, c.cells,
                Seconds(c.bytes).c_str());
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PATH-OF-vkcappgen\n", argv[0]);
    return 2;
  }
  ::signal(SIGPIPE, SIG_IGN);
  const std::string program =
      std::filesystem::absolute(argv[1]).string();  // the door runs elsewhere
  Figures door, cterm, terminal;
  for (int r = 0; r < Rounds; ++r) {
    Round(program, Caller::Door, door);
    Round(program, Caller::Cterm, cterm);
    Round(program, Caller::Terminal, terminal);
  }
  std::printf(
      "| median of %d rounds: bytes / best found / best printing / bound, cells; at 9600 / 28800 "
      "bps "
      "| door, portable stream (CP437, socket) | door, CTerm caller | terminal (xterm, UTF-8, "
      "pty) |\n|---|---|---|---|\n",
      Rounds);
  std::printf("| start to the menu: all bytes | %zu; %s | %zu; %s | %zu; %s |\n",
              Median(door.to_menu), Seconds(Median(door.to_menu)).c_str(), Median(cterm.to_menu),
              Seconds(Median(cterm.to_menu)).c_str(), Median(terminal.to_menu),
              Seconds(Median(terminal.to_menu)).c_str());
  const auto row = [&](const char* what, const std::vector<Cost>& d, const std::vector<Cost>& c,
                       const std::vector<Cost>& t) {
    std::printf("| %s | %s | %s | %s |\n", what, Show(Median(d)).c_str(), Show(Median(c)).c_str(),
                Show(Median(t)).c_str());
  };
  row("the menu over the intro's last screen", door.menu, cterm.menu, terminal.menu);
  row("light-bar move (Down)", door.move, cterm.move, terminal.move);
  row("form's first screen (Enter)", door.form, cterm.form, terminal.form);
  row("typed character", door.typed, cterm.typed, terminal.typed);
  row("next field (Tab)", door.field, cterm.field, terminal.field);

  // The same doors on a link of 960 bytes a second. The least possible: the program puts the
  // menu up when it does on the fast link, and the link then carries the least bytes that draw
  // it over the intro's last screen.
  for (int r = 0; r < Rounds; ++r) {
    Paced_Round(program, Caller::Door, door);
    Paced_Round(program, Caller::Cterm, cterm);
  }
  std::printf(
      "\n| median of %d rounds, at %d bytes a second | door, portable stream | door, CTerm "
      "caller |\n|---|---|---|\n",
      Rounds, Paced_Bytes_A_Second);
  const auto least = [](const Figures& f) {
    return Median(f.fast_menu_seconds) +
           static_cast<double>(Median(f.menu_least)) / Paced_Bytes_A_Second;
  };
  std::printf("| connect to the menu | %.2f s | %.2f s |\n", Median(door.paced_menu_seconds),
              Median(cterm.paced_menu_seconds));
  std::printf(
      "| least possible: the menu made at (fast link) + its least bytes | %.2f s + %zu B = %.2f "
      "s | %.2f s + %zu B = %.2f s |\n",
      Median(door.fast_menu_seconds), Median(door.menu_least), least(door),
      Median(cterm.fast_menu_seconds), Median(cterm.menu_least), least(cterm));
  std::printf("| against the least possible | %.2fx | %.2fx |\n",
              Median(door.paced_menu_seconds) / least(door),
              Median(cterm.paced_menu_seconds) / least(cterm));
  return 0;
}
