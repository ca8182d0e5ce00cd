// Feeds the program random, often hostile, terminal input in a pseudo-terminal for a while and
// checks every few seconds that it still answers keys. The input mixes keys, mouse presses and
// releases with keys between them (and presses whose release comes much later or never), SGR
// and X10 reports with wild coordinates, truncated and overlong sequences, pastes with and
// without their end, lone Esc, broken UTF-8, NUL runs, window-size changes and storms of them
// (0x0, 1x1, 1000x1000 and back), and stops and continues (SIGTSTP or SIGSTOP, then SIGCONT).
//
//   vkc_pty_soak [--door] PROGRAM [SECONDS [SEED]]      (default 600 s, seed 1)
//
// With --door the program runs as a door (a DOOR32.SYS, comm type 2) and the soak is its caller
// over TCP, with a small receive window: the same input with its 255s doubled (or not), BBS
// terminals' keys, telnet commands, option talk and subnegotiations (window sizes sane and wild,
// terminal types, any option, long past the cap, unfinished, nested), window sizes as telnet
// reports them, and now and then a caller who goes quiet for a few seconds, stops reading for a
// few seconds while typing on, or hangs up (the door must then end within 2 s with code 0, and is
// started again). Every 5 minutes (the first after 30 s) the caller stops reading and moves up and
// down until the door's output goes out no more (what its socket holds stops growing): the door
// must then hang up by itself, with code 0, 59 to 62 s after its output last went out.
//
// Every time the program ends by itself, the terminal it leaves must be restored: normal screen,
// cursor shown, and no mouse reporting or bracketed paste (a terminal) or autowrap on again (a
// door). A door must always end with code 0. At the end the program is taken back to its menu and
// ended with Alt-X, which must give exit code 0. A sanitizer report in its output (a door's on its
// standard error) counts as a failure, and so does memory that keeps growing: the largest
// resident size in the first minute is compared with the largest seen later (the sanitizers'
// quarantine is kept small).
//
// A check pauses (past any paste cut short; a door is also sent the end of a subnegotiation),
// releases every button and then sends keys that change the screen wherever the program is (Esc,
// Down, Up, Home, End) in turn, 2 s apart, until some output answers. No answer within 60 s is a
// hang: the last input, the screen and where the program waits are printed, and it is ended and
// started again. The program ending by itself (random bytes can type Alt-X, or Ctrl-C while the
// window is too small) is counted and it is started again. Runs in a fresh temporary folder, so
// saved answers land there. Exit status 1 if anything hung, ended by another signal or was left
// unrestored.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "soak_child.h"
#include "soak_input.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto Hang_Limit = 60s;
constexpr auto Hang_Up_Limit = 2s;
constexpr auto Long_Stall_Every = 300s;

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

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

std::string How_It_Ended(int status) {
  return WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                           : "signal " + std::to_string(WTERMSIG(status));
}

class Soak {
 public:
  Soak(std::string program, bool door, unsigned seed)
      : program_(std::move(program)), door_(door), input_(seed) {
    Start();
  }

  // One step of random input, or an event: a resize, a storm of them, a stop, a door's caller
  // going quiet, not reading or hanging up.
  void Step();
  // Every few seconds: does the program still answer?
  void Check();
  // A door's caller who stops reading for good, until the door hangs up on them.
  void Long_Stall();
  // Esc until the main menu shows; false if it does not.
  bool Back_To_Menu();
  // Back to the menu and Alt-X, which must end the program with code 0.
  void Finish();
  bool Ended_By_Itself();
  void Report(long elapsed);
  bool Failed() const { return failed_; }
  void Summary(long seconds, unsigned seed);

 private:
  void Start();
  // What must hold once the program has ended: no sanitizer report, a door's code 0, and a
  // restored terminal if it ended by itself while its caller read everything.
  void Ended_Checks(const std::string& how, bool restored);
  void Door_Event();
  void Remember(std::string piece);
  void Sample_Memory(bool for_growth);
  void Print_Screen() const;
  bench::DoorChild& Door() { return static_cast<bench::DoorChild&>(*child_); }

  std::string program_;
  bool door_;
  bench::Input input_;
  std::unique_ptr<bench::SoakChild> child_;
  Clock::time_point start_ = Clock::now();
  std::deque<std::string> recent_;
  long long bytes_ = 0, pieces_ = 0, checks_ = 0, resizes_ = 0, storms_ = 0, stops_ = 0;
  long long quiet_ = 0, unread_ = 0, hang_ups_ = 0;
  long rss_warm_ = 0, rss_later_ = 0, rss_max_ = 0;
  int presses_ = 0, hangs_ = 0, starts_ = 0;
  Clock::duration slowest_{0};
  std::vector<double> stall_endings_;  // seconds from the output's last going out to the end
  std::map<std::string, int> endings_;
  bool failed_ = false;
};

void Soak::Start() {
  if (door_)
    child_ = std::make_unique<bench::DoorChild>(program_);
  else
    child_ = std::make_unique<bench::PtyChild>(program_);
  // Until the program has set its terminal up, the tty edits lines itself (Ctrl-\ would be
  // SIGQUIT there, for any program): input starts once it has drawn.
  child_->Answers_Within(5s);
  ++starts_;
  recent_.clear();
}

void Soak::Ended_Checks(const std::string& how, bool restored) {
  child_->Drain_Until_Quiet(100ms);  // what it wrote before it ended
  const int status = child_->Status();
  const std::string wrong = child_->Unrestored();
  if (restored && !wrong.empty()) {
    failed_ = true;
    std::printf("NOT RESTORED after %s:%s\n", how.c_str(), wrong.c_str());
  }
  if (door_ && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
    failed_ = true;
    std::printf("DOOR ENDED WITH %s (%s) after:\n", How_It_Ended(status).c_str(), how.c_str());
    for (const auto& r : recent_) std::printf("  %s\n", Printable(r).c_str());
  }
  if (child_->Sanitizer_Report()) {
    failed_ = true;
    std::printf("SANITIZER REPORT in the output (%s)\n", how.c_str());
  }
  ++endings_[how + ": " + How_It_Ended(status)];
}

bool Soak::Ended_By_Itself() {
  if (!child_->Ended()) return false;
  const int st = child_->Status();
  // Ctrl-C while the terminal is too small ends the program as SIGINT, by design.
  const bool by_design = WIFEXITED(st) || (!door_ && WTERMSIG(st) == SIGINT);
  if (!by_design && !door_) {
    failed_ = true;
    std::printf("ENDED BY %s after:\n", How_It_Ended(st).c_str());
    for (const auto& r : recent_) std::printf("  %s\n", Printable(r).c_str());
  }
  if (by_design || door_) Ended_Checks("by itself", true);
  Start();
  return true;
}

void Soak::Remember(std::string piece) {
  recent_.push_back(std::move(piece));
  if (recent_.size() > 12) recent_.pop_front();
}

void Soak::Step() {
  const int kind = input_.Between(0, 199);
  if (kind < 6) {
    child_->Resize(input_.Between(10, 200), input_.Between(3, 70));
    ++resizes_;
  } else if (kind < 8) {
    // A storm: sizes no terminal has and back, faster than the program can draw.
    static const int Sizes[][2] = {{0, 0}, {1, 1}, {1000, 1000}, {80, 25}, {79, 24}, {81, 26}};
    for (int i = input_.Between(2, 40); i > 0; --i) {
      const auto& size = Sizes[input_.Between(0, 5)];
      child_->Resize(size[0], size[1]);
      ++resizes_;
      if (input_.Between(0, 3) == 0) child_->Drain();
    }
    child_->Resize(80, 25);
    ++storms_;
    Remember("(a resize storm)");
  } else if (kind < 9) {
    // Stopped (as by Ctrl-Z from a shell, or unasked) and continued a little later.
    child_->Signal(input_.Between(0, 2) ? SIGTSTP : SIGSTOP);
    usleep(static_cast<useconds_t>(input_.Between(1000, 300000)));
    child_->Drain();
    child_->Signal(SIGCONT);
    // Keys typed before it is set up again would meet the terminal's own line editing (where
    // Ctrl-\ is SIGQUIT), as they would for any program: wait for its screen first.
    child_->Answers_Within(2s);
    ++stops_;
    Remember("(stopped and continued)");
  } else if (door_ && kind < 10) {
    Door_Event();
  } else {
    std::string piece = door_ ? input_.Door_Piece(presses_) : input_.Piece(presses_);
    child_->Send(piece);
    bytes_ += static_cast<long long>(piece.size());
    ++pieces_;
    Remember(std::move(piece));
  }
  child_->Drain();
  if (pieces_ % 10 == 0) rss_max_ = std::max(rss_max_, child_->Rss_Kib());
  usleep(static_cast<useconds_t>(input_.Between(0, 12000)));
}

void Soak::Door_Event() {
  const int kind = input_.Between(0, 19);
  if (kind < 10) {  // the caller goes quiet for a while
    const auto until = Clock::now() + std::chrono::milliseconds(input_.Between(500, 5000));
    while (Clock::now() < until && !child_->Ended()) child_->Answers_Within(until - Clock::now());
    ++quiet_;
    Remember("(quiet for a while)");
  } else if (kind < 17) {  // stops reading for a while, typing on
    Door().Stop_Reading();
    const auto until = Clock::now() + std::chrono::milliseconds(input_.Between(500, 8000));
    while (Clock::now() < until && !child_->Ended()) {
      std::string piece = input_.Door_Piece(presses_);
      child_->Send(piece);
      bytes_ += static_cast<long long>(piece.size());
      Remember(std::move(piece));
      usleep(static_cast<useconds_t>(input_.Between(10000, 100000)));
    }
    Door().Read_Again();
    ++unread_;
    Remember("(read nothing for a while)");
    if (child_->Ended()) {  // its last words may not have gone out: nothing to see restored
      Ended_Checks("by itself, not read", false);
      Start();
    }
  } else {  // hangs up
    Door().Hang_Up();
    ++hang_ups_;
    const auto hung_up = Clock::now();
    while (!child_->Ended() && Clock::now() - hung_up < Hang_Up_Limit) usleep(5000);
    if (!child_->Ended()) {
      failed_ = true;
      std::printf("STILL RUNNING %.0f s after its caller hung up\n", Seconds(Hang_Up_Limit));
      child_->Signal(SIGKILL);
      while (!child_->Ended()) usleep(5000);
    }
    Remember("(hung up)");
    Ended_Checks("the caller hung up", false);
    Start();
  }
}

void Soak::Print_Screen() const {
  for (int row = 0; row < 25; ++row)
    std::printf("  |%s|\n", child_->Screen().Row_Text(row).c_str());
  std::fflush(stdout);
}

bool Soak::Back_To_Menu() {
  for (int i = 0; i < 20 && !child_->Ended(); ++i) {
    if (child_->Screen().Row_Text(24).find("Slap Enter") != std::string::npos) return true;
    child_->Send("\x1b");
    child_->Answers_Within(300ms);  // a lone Esc, even to a door, which waits longer for the rest
  }
  return false;
}

void Soak::Long_Stall() {
  // On the menu, where every move is drawn.
  if (!Back_To_Menu()) {
    std::printf("the menu did not come back; no long stall this time\n");
    return;
  }
  Door().Stop_Reading();
  // Moves that redraw, one at a time (a move and its way back between two pictures would change
  // nothing to send), until what the door's socket holds has stopped growing for a second: the
  // door's output goes out no more.
  const auto until = Clock::now() + 30s;
  auto last_sent = Clock::now();
  int unsent = -1;
  for (int i = 0; Clock::now() - last_sent < 1s && Clock::now() < until && !child_->Ended(); ++i) {
    child_->Send(i % 2 ? "\x1b[A" : "\x1b[B");
    usleep(10000);
    if (Door().Unsent_Bytes() != unsent) {
      unsent = Door().Unsent_Bytes();
      last_sent = Clock::now();
    }
  }
  if (Clock::now() - last_sent < 1s) {
    std::printf("the door's output was not held within 30 s; no long stall this time\n");
    Print_Screen();
    Door().Read_Again();
    return;
  }
  // The caller's keys still reach the door, which must not take them for a caller who is there.
  for (int i = 0; !child_->Ended() && Clock::now() - last_sent < 70s; ++i) {
    child_->Send(i % 2 ? "\x1b[A" : "\x1b[B");
    for (int look = 0; look < 4 && !child_->Ended(); ++look) {
      usleep(50000);
      if (Door().Unsent_Bytes() != unsent) {  // it went out after all
        unsent = Door().Unsent_Bytes();
        last_sent = Clock::now();
      }
    }
  }
  const double after = Seconds(Clock::now() - last_sent);
  Door().Read_Again();
  if (!child_->Ended()) {
    failed_ = true;
    child_->Drain_Until_Quiet(200ms);
    std::printf("STILL RUNNING 70 s after its output last went out (%d bytes held); the screen:\n",
                unsent);
    Print_Screen();
    child_->Signal(SIGKILL);
    while (!child_->Ended()) usleep(5000);
  } else if (after < 59 || after > 62) {
    failed_ = true;
    std::printf("ENDED %.1f s after its output last went out, not 60 s\n", after);
  }
  stall_endings_.push_back(after);
  Remember("(stopped reading for good)");
  Ended_Checks("its output was held", false);
  Start();
}

void Soak::Sample_Memory(bool for_growth) {
  const long rss = child_->Rss_Kib();
  rss_max_ = std::max(rss_max_, rss);
  if (!for_growth) return;
  if (Clock::now() - start_ < 60s)
    rss_warm_ = std::max(rss_warm_, rss);
  else
    rss_later_ = std::max(rss_later_, rss);
}

void Soak::Check() {
  ++checks_;
  Sample_Memory(true);
  child_->Resize(80, 25);
  // First past a lone Esc, an unfinished sequence and a paste cut short, which would take
  // the releases as their own bytes; then let go of every button.
  usleep(700000);
  child_->Drain();
  child_->Send(child_->Check_Opening() + "\x1b[<0;1;1m\x1b[<1;1;1m\x1b[<2;1;1m");
  usleep(50000);
  child_->Drain();
  // Probe keys in turn, 2 s apart, until one is answered; a full field beeps for 150 ms
  // per key typed ahead, so a busy program may take a while.
  static const char* const Probes[] = {"\x1b", "\x1b[B", "\x1b[A", "\x1b[H", "\x1b[F"};
  const auto asked = Clock::now();
  for (int i = 0; Clock::now() - asked < Hang_Limit && !child_->Ended(); ++i) {
    child_->Send(Probes[i % 5]);
    if (child_->Answers_Within(2s)) {
      slowest_ = std::max(slowest_, Clock::now() - asked);
      return;
    }
  }
  if (child_->Ended()) return;
  ++hangs_;
  failed_ = true;
  std::printf("HANG at %.0f s (pid %d); the last input was:\n", Seconds(Clock::now() - start_),
              child_->Pid());
  for (const auto& r : recent_) std::printf("  %s\n", Printable(r).c_str());
  std::printf("the screen:\n");
  Print_Screen();
  const std::string where =
      "gdb -p " + std::to_string(child_->Pid()) + " -batch -ex bt 2>/dev/null | grep '^#'";
  if (std::system(where.c_str()) != 0) std::printf("(no backtrace)\n");
  std::fflush(stdout);
  child_->Signal(SIGTERM);
  usleep(200000);
  child_->Ended();
  Start();
}

void Soak::Finish() {
  bool exited = false;
  child_->Resize(80, 25);
  usleep(700000);  // past a paste cut short, which would take the releases as pasted text
  child_->Drain();
  child_->Send(child_->Check_Opening() + "\x1b[<0;1;1m\x1b[<1;1;1m\x1b[<2;1;1m");
  usleep(50000);
  for (int i = 0; i < 30 && !child_->Ended(); ++i) {
    for (int esc = 0; esc < 3; ++esc) {
      child_->Send("\x1b");
      usleep(300000);  // a lone Esc, even to a door, which waits longer for the rest
      child_->Drain();
    }
    child_->Send("\x1bx");
    child_->Answers_Within(1s);
  }
  if (child_->Ended()) {
    const int st = child_->Status();
    exited = WIFEXITED(st) && WEXITSTATUS(st) == 0;
    if (!exited) std::printf("Alt-X did not end it with exit code 0 (status %d)\n", st);
    Ended_Checks("Alt-X", true);
  } else {
    std::printf("Alt-X did not end it; the screen:\n");
    Print_Screen();
  }
  if (!exited) failed_ = true;
}

void Soak::Report(long elapsed) {
  std::printf(
      "%4ld s: %lld pieces, %lld bytes, %d presses, %lld checks, %d hangs, %d starts, "
      "max RSS %ld KiB\n",
      elapsed, pieces_, bytes_, presses_, checks_, hangs_, starts_, rss_max_);
  std::fflush(stdout);
}

void Soak::Summary(long seconds, unsigned seed) {
  const bool grew = rss_warm_ > 0 && rss_later_ > rss_warm_ + rss_warm_ / 4 + 4096;
  if (grew) failed_ = true;
  std::printf(
      "done: %ld s, seed %u, %lld pieces, %lld bytes, %d mouse presses, %lld resizes in %lld "
      "storms and alone, %lld stops, %lld checks, %d hangs, slowest answer %.2f s, %d starts, "
      "max RSS %ld KiB (%ld KiB in the first minute, at most %ld KiB later%s)\n",
      seconds, seed, pieces_, bytes_, presses_, resizes_, storms_, stops_, checks_, hangs_,
      Seconds(slowest_), starts_, rss_max_, rss_warm_, rss_later_, grew ? ", GROWING" : "");
  if (door_) {
    std::printf("  the caller: quiet %lld times, read nothing %lld times, hung up %lld times\n",
                quiet_, unread_, hang_ups_);
    for (double after : stall_endings_)
      std::printf("  output held for good: the door hung up %.1f s after it last went out\n",
                  after);
  }
  for (const auto& [how, n] : endings_) std::printf("  ended %s: %d\n", how.c_str(), n);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const bool door = argc > 1 && std::strcmp(argv[1], "--door") == 0;
  if (door) {
    --argc;
    ++argv;
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s [--door] PROGRAM [SECONDS [SEED]]\n", argv[0]);
    return 2;
  }
  const std::string program = std::filesystem::absolute(argv[1]).string();
  const long seconds = argc > 2 ? std::atol(argv[2]) : 600;
  const unsigned seed = argc > 3 ? static_cast<unsigned>(std::atol(argv[3])) : 1;
  char folder[] = "/tmp/vkc-soak-XXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0) return 2;
  signal(SIGPIPE, SIG_IGN);

  Soak soak(program, door, seed);
  const auto start = Clock::now();
  auto next_check = start + 5s;
  auto next_report = start + 60s;
  auto next_long_stall = start + 30s;
  while (Clock::now() - start < std::chrono::seconds(seconds)) {
    if (soak.Ended_By_Itself()) continue;
    soak.Step();
    if (door && Clock::now() >= next_long_stall) {
      soak.Check();  // a door still beeping at keys typed ahead would take no moves for a while
      soak.Long_Stall();
      next_long_stall += Long_Stall_Every;
      next_check = Clock::now() + 5s;
    }
    if (Clock::now() >= next_check) {
      soak.Check();
      next_check = Clock::now() + 5s;
    }
    if (Clock::now() >= next_report) {
      soak.Report(static_cast<long>(Seconds(Clock::now() - start)));
      next_report += 60s;
    }
  }
  soak.Finish();
  soak.Summary(seconds, seed);
  return soak.Failed() ? 1 : 0;
}
