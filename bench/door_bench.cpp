// What a caller on a slow link waits for: the program run as a door (a DOOR32.SYS and a socket
// pair, comm type 2) beside the program in an 80x25 pseudo-terminal, the bytes of its first
// screen, a light-bar move, a form's first screen, a typed character and a field change, against
// the least bytes for the cells that changed, and the seconds those bytes take at 9600 and
// 28800 bps. Prints a Markdown table.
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
#include <string>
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
  Link(const std::string& program, Caller caller)
      : door_(caller != Caller::Terminal), cterm_(caller == Caller::Cterm) {
    if (door_) {
      char folder[] = "/tmp/vkc-door-bench-XXXXXX";
      folder_ = ::mkdtemp(folder) ? folder : "/tmp";
      int fds[2];
      ::socketpair(AF_UNIX, SOCK_STREAM, 0, fds);
      fd_ = fds[0];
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
  // The last burst drew the menu over the intro's last screen.
  f.menu.push_back(Change(link, before, last));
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
  return 0;
}
