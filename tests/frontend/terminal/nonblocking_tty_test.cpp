// The real program on a pseudo-terminal that the parent left non-blocking (a shell or a tool set
// O_NONBLOCK on it and did not clear it), with nobody reading it for a while: the program waits
// whenever the terminal is full, takes keys meanwhile, shows the latest page and ends as it always
// does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "frontend/vt_model.h"
#include "support/built_program.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class NonBlockingTty : public ::testing::Test {
 protected:
  void TearDown() override {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }

  // Reads what came within `limit` into the screen; false once the terminal is closed.
  bool Read(std::chrono::milliseconds limit) {
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(limit.count())) <= 0) return true;
    char buffer[65536];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    screen_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    return true;
  }
  bool Wait_For_Text(const std::string& text) {
    const auto until = Clock::now() + 10s;
    while (Clock::now() < until) {
      for (int row = 0; row < 25; ++row)
        if (screen_.Row_Text(row).find(text) != std::string::npos) return true;
      if (!Read(50ms)) return false;
    }
    return false;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  vt::Screen screen_{80, 25};
};

TEST_F(NonBlockingTty, TheProgramWaitsForAFullTerminalAndEndsNormally) {
  const std::string program = test::Built_Program("vkcappgen");
  struct stat st {};
  if (::stat(program.c_str(), &st) != 0) GTEST_SKIP() << "no program at " << program;
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  ASSERT_GE(pid_, 0);
  if (pid_ == 0) {
    // Standard input, output and error share one description of the terminal.
    ::fcntl(0, F_SETFL, ::fcntl(0, F_GETFL) | O_NONBLOCK);
    ::setenv("TERM", "xterm", 1);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Nobody reads until the program has set the terminal up and drawn, and nothing more has come
  // for a second (its start asks the terminal a question and waits half a second for the answer).
  int held = 0;
  for (int quiet = 0, i = 0; (held == 0 || quiet < 10) && i < 200; ++i) {
    const int before = held;
    std::this_thread::sleep_for(100ms);
    ::ioctl(master_, FIONREAD, &held);
    quiet = held == before ? quiet + 1 : 0;
  }
  ASSERT_GT(held, 0) << "nothing drawn in 20 s";
  // A form and back, over and over: whole pages, many times what the terminal holds.
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(::write(master_, "\r", 1), 1);
    std::this_thread::sleep_for(100ms);
    ASSERT_EQ(::write(master_, "\x1b", 1), 1);
    std::this_thread::sleep_for(200ms);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid_, &status, WNOHANG), 0) << "ended while the terminal was full, by signal "
                                                  << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  ASSERT_TRUE(Wait_For_Text("Slap Enter"));
  ASSERT_EQ(::write(master_, "\x1bx", 2), 2);  // Alt-X
  const auto until = Clock::now() + 10s;
  bool ended = false;
  while (Clock::now() < until && !(ended = ::waitpid(pid_, &status, WNOHANG) == pid_)) Read(50ms);
  ASSERT_TRUE(ended) << "still running 10 s after Alt-X";
  pid_ = -1;
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
