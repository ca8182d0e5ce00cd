// A caller who floods the door with requests it refuses: IAC DO 99 (an option the door does not
// have, so every one is answered IAC WONT 99) as fast as the line takes them, on a receive window
// of 4 KiB, reading nothing, or 64 KiB every few seconds so as never to look stalled. The answers
// must not pile up in the door.
//
//   vkc_door_flood_bench PROGRAM [SECONDS [READ_EVERY_SECONDS]]
//
// Defaults: 60 s, reading nothing. Prints the door's peak resident memory (VmHWM, read every
// 200 ms while it runs), the bytes sent and read, and how and when the door ended. Exit status 1
// when the peak reaches 16 MiB or the door did not end with code 0 once the caller hung up.
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "door_node.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr long Most_Kib = 16 * 1024;

// The process's high-water mark of resident memory, in KiB; -1 once it is gone.
long Peak_Kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [SECONDS [READ_EVERY_SECONDS]]\n", argv[0]);
    return 2;
  }
  const auto seconds = std::chrono::seconds(argc > 2 ? std::atoi(argv[2]) : 60);
  const int read_every = argc > 3 ? std::atoi(argv[3]) : 0;
  ::signal(SIGPIPE, SIG_IGN);

  char folder_name[] = "/tmp/vkc-flood-XXXXXX";
  if (!::mkdtemp(folder_name)) return 2;
  const std::filesystem::path folder = folder_name;
  bench::DoorListener listener(1);
  bench::DoorNodeSetup setup;
  setup.program = argv[1];
  setup.folder = folder;
  int caller = -1;
  constexpr int Window = 4096;
  setup.connection = listener.Connect(caller, Window, Window);
  const pid_t pid = setup.connection >= 0 ? bench::Start_Door_Node(setup) : -1;
  if (pid < 0) {
    std::fprintf(stderr, "the door did not start\n");
    return 2;
  }

  std::string flood;
  for (int i = 0; i < 65536 / 3; ++i) flood += "\xff\xfd\x63";
  std::size_t at = 0;  // into the pattern, so that a short write never splits a request
  unsigned long long sent = 0, read = 0;
  long peak = 0;
  int status = 0;
  bool ended = false;
  const auto start = Clock::now();
  auto next_look = start, next_read = start + std::chrono::seconds(read_every);
  Clock::duration ended_after{};
  char buffer[65536];
  while (Clock::now() - start < seconds && !ended) {
    pollfd fd{caller, POLLOUT, 0};
    if (::poll(&fd, 1, 20) > 0 && (fd.revents & POLLOUT)) {
      const ssize_t n = ::write(caller, flood.data() + at, flood.size() - at);
      if (n > 0) {
        sent += static_cast<unsigned long long>(n);
        at = (at + static_cast<std::size_t>(n)) % flood.size();
      }
    }
    if (read_every > 0 && Clock::now() >= next_read) {
      next_read += std::chrono::seconds(read_every);
      const ssize_t n = ::read(caller, buffer, sizeof buffer);
      if (n > 0) read += static_cast<unsigned long long>(n);
    }
    if (Clock::now() >= next_look) {
      next_look += 200ms;
      peak = std::max(peak, Peak_Kib(pid));
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        ended = true;
        ended_after = Clock::now() - start;
      }
    }
  }
  // The caller hangs up; the door must end with code 0.
  ::close(caller);
  if (!ended) {
    for (int i = 0; i < 100 && !ended; ++i) {
      peak = std::max(peak, Peak_Kib(pid));
      ended = ::waitpid(pid, &status, WNOHANG) == pid;
      if (!ended) std::this_thread::sleep_for(100ms);
    }
    if (!ended) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
    }
  }
  const double flooded =
      std::chrono::duration<double>((ended_after.count() ? ended_after : Clock::now() - start))
          .count();
  std::printf(
      "flood for %.1f s, reading %s: sent %llu bytes, read %llu\n", flooded,
      read_every ? ("64 KiB every " + std::to_string(read_every) + " s").c_str() : "nothing", sent,
      read);
  std::printf("door's peak resident memory: %.1f MiB (VmHWM every 200 ms)\n", peak / 1024.0);
  if (ended_after.count())
    std::printf("the door ended by itself after %.1f s\n",
                std::chrono::duration<double>(ended_after).count());
  const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::printf("exit: %s\n", clean ? "code 0" : "not code 0");
  std::filesystem::remove_all(folder);
  return clean && peak < Most_Kib ? 0 : 1;
}
