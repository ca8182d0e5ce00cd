// Signals during a save, on the real program: it is started in an 80x25 pseudo-terminal or as a
// door (a DOOR32.SYS and a socket pair, comm type 2), taken to the CODER form, given a handle
// and answers, and sent F10; 0 to 5 ms later (spread evenly over the runs) it gets a signal that
// ends it. Each run uses a fresh upload folder, which must then hold nothing (the signal came
// before the save) or the whole file, and never a temporary file or a torn one.
//
//   vkc_save_signal_soak PROGRAM [RUNS [JOBS]]   (200 runs a signal and a mode, 8 at once)
//
// Prints a Markdown table of the outcomes; exit status 1 when any run left a temporary or torn
// file, or the program did not end.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frontend/door/door_wire.h"
#include "pty_child.h"
#include "vt_model.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string Answer(20, 'a');
const std::string File_Name = "ZipZ-cod.vkc";
const std::string Whole_File = [] {
  std::string s = "Zip Zap\r\n";
  for (int field = 2; field <= 13; ++field) s += Answer + "\r\n";
  return s;
}();
constexpr std::string_view F10 = "\x1b[21~";

// The program with its caller's end: the socket, or the pty's master.
class Program {
 public:
  Program(const std::string& path, bool door, const fs::path& folder) : door_(door) {
    const fs::path uploads = folder / "up";
    fs::create_directory(uploads);
    if (!door) {
      pid_ = bench::Start_In_Pty({path, "--upload-dir", uploads.string()}, fd_);
      return;
    }
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return;
    fd_ = fds[0];
    const fs::path drop = folder / "DOOR32.SYS";
    std::ofstream(drop) << "2\r\n"
                        << fds[1]
                        << "\r\n38400\r\nSoak\r\n1\r\nZip Zap\r\nZip Zap\r\n50\r\n60\r\n1\r\n1\r\n";
    const std::string drop_path = drop.string(), upload_path = uploads.string();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::fcntl(fds[1], F_SETFD, 0);  // the caller's socket stays open across exec
      ::execl(path.c_str(), path.c_str(), "--door", drop_path.c_str(), "--upload-dir",
              upload_path.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
  }
  ~Program() {
    if (!reaped_ && pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) ::close(fd_);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  pid_t Pid() const { return pid_; }
  void Send(std::string_view keys) { (void)!::write(fd_, keys.data(), keys.size()); }

  // Reads until no output has come for `quiet`.
  void Settle(Clock::duration quiet = 150ms) {
    while (Read_Some(quiet)) {
    }
  }

  // Reads until the screen shows `text` on `row` (1-based), within `limit`.
  bool Wait_For(int row, std::string_view text, Clock::duration limit = 20s) {
    const auto until = Clock::now() + limit;
    while (Clock::now() < until) {
      if (Screen().Row_Text(row).find(text) != std::string::npos) return true;
      if (!Read_Some(50ms) && closed_) return false;
    }
    return false;
  }

  // How the program ended: its exit code, 128 + the signal, or -1 when it is still running after
  // `limit` (then it is killed).
  int End(Clock::duration limit = 10s) {
    const auto until = Clock::now() + limit;
    for (;;) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      if (Clock::now() >= until) return -1;
      // The caller's end is kept drained, so output never holds the program.
      if (!Read_Some(5ms) && closed_) std::this_thread::sleep_for(1ms);
    }
  }

 private:
  // Reads what comes within `wait`; false when nothing came.
  bool Read_Some(Clock::duration wait) {
    pollfd p{fd_, POLLIN, 0};
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(wait).count();
    if (closed_ || ::poll(&p, 1, static_cast<int>(ms)) <= 0) return false;
    char buffer[65536];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) {
      closed_ = true;
      return false;
    }
    const std::string_view got(buffer, static_cast<std::size_t>(n));
    wire_ += got;
    if (!door_) {  // the terminal answers where its cursor is, as xterm does
      live_.Feed(got);
      Send(live_.Take_Answers());
    }
    return true;
  }

  vt::Screen Screen() const {
    vt::Screen s(80, 25);
    if (!door_) {
      s.Feed(wire_);
      return s;
    }
    bool lone = false;  // the telnet option talk out, code page 437 as UTF-8 for the model
    const std::string utf8 = test::Cp437_To_Utf8(test::Telnet_Data(wire_, lone));
    s.Feed(utf8);
    return s;
  }

  bool door_;
  int fd_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  bool closed_ = false;
  std::string wire_;
  vt::Screen live_{80, 25};
};

enum class Outcome { Saved, Nothing, Torn, Temporary, Did_Not_End, Did_Not_Start };
constexpr int Outcomes = 6;

Outcome Run(const std::string& path, bool door, int sig, std::chrono::microseconds after) {
  char pattern[] = "/tmp/vkc-save-soak-XXXXXX";
  if (!::mkdtemp(pattern)) return Outcome::Did_Not_Start;
  const fs::path folder = pattern;
  Outcome outcome = Outcome::Did_Not_Start;
  {
    Program program(path, door, folder);
    if (program.Wait_For(24, "Slap Enter")) {
      program.Send("\r");
      if (program.Wait_For(23, "Enter your handle right there")) {
        // A field at a time, within what the program takes ahead, each taken before the next.
        program.Send("Zip Zap");
        for (int field = 2; field <= 13; ++field) {
          program.Send("\t" + Answer);
          program.Settle(30ms);
        }
        program.Settle();
        program.Send(F10);
        std::this_thread::sleep_for(after);
        ::kill(program.Pid(), sig);
        outcome = program.End() < 0 ? Outcome::Did_Not_End : Outcome::Nothing;
      }
    }
  }
  if (outcome == Outcome::Nothing) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder / "up"))
      names.push_back(entry.path().filename().string());
    if (names.size() > 1 || (names.size() == 1 && names[0] != File_Name)) {
      outcome = Outcome::Temporary;
    } else if (names.size() == 1) {
      std::ifstream in(folder / "up" / File_Name, std::ios::binary);
      const std::string content{std::istreambuf_iterator<char>(in), {}};
      outcome = content == Whole_File ? Outcome::Saved : Outcome::Torn;
    }
  }
  fs::remove_all(folder);
  return outcome;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [RUNS [JOBS]]\n", argv[0]);
    return 2;
  }
  const std::string program = fs::absolute(argv[1]).string();
  const int runs = argc > 2 ? std::atoi(argv[2]) : 200;
  const int jobs = argc > 3 ? std::atoi(argv[3]) : 8;
  ::signal(SIGPIPE, SIG_IGN);
  const int signals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGALRM};

  std::printf(
      "| mode | signal | runs | saved whole | not saved | torn | temporary left | "
      "did not end | did not start |\n|---|---|---|---|---|---|---|---|---|\n");
  bool bad = false;
  for (const bool door : {false, true}) {
    for (const int sig : signals) {
      std::atomic<int> next{0};
      std::mutex lock;
      int counts[Outcomes] = {};
      std::vector<std::thread> workers;
      for (int j = 0; j < jobs; ++j) {
        workers.emplace_back([&] {
          for (int run; (run = next++) < runs;) {
            const auto after = std::chrono::microseconds(static_cast<long>(run) * 5000 / runs);
            const Outcome o = Run(program, door, sig, after);
            const std::lock_guard<std::mutex> hold(lock);
            ++counts[static_cast<int>(o)];
          }
        });
      }
      for (std::thread& w : workers) w.join();
      std::printf("| %s | %s | %d | %d | %d | %d | %d | %d | %d |\n", door ? "door" : "terminal",
                  sigabbrev_np(sig), runs, counts[0], counts[1], counts[2], counts[3], counts[4],
                  counts[5]);
      std::fflush(stdout);
      bad = bad || counts[2] + counts[3] + counts[4] > 0;
    }
  }
  return bad ? 1 : 0;
}
