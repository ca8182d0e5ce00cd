// A signal that ends the program at any moment of a save: the program ends, and what is left is
// the older file or the new one, whole, and no temporary file beside it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "forms/application_file.h"
#include "frontend/core/tty/tty_signals.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

// How the saving process meets the signal: with every signal's default action, or with the
// terminal's handlers, which restore the terminal and then end the process by the same signal.
enum class Handlers { Default, Terminal };

std::vector<std::string> Answers(char filler) {
  std::vector<std::string> answers(forms::CoderForm.fields.size(), std::string(20, filler));
  answers[0] = "Zip Zap";
  return answers;
}

std::string Content(char filler) {
  return forms::Application_File_Content(Answers(filler));
}

// Saves again and again into `folder`, the two contents in turn; tells `ready` after the first.
[[noreturn]] void Save_For_Ever(const std::filesystem::path& folder, int ready, Handlers handlers) {
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  if (handlers == Handlers::Terminal)
    frontend::core::signals::Install(::open("/dev/null", O_WRONLY), termios{}, "\x1b[0m");
  frontend::core::signals::Arm(handlers == Handlers::Terminal);
  const std::vector<std::string> answers[] = {Answers('a'), Answers('b')};
  const auto until = std::chrono::steady_clock::now() + 10s;
  for (int n = 0; std::chrono::steady_clock::now() < until; ++n) {
    if (forms::Write_Application_File(forms::CoderForm, answers[n % 2], folder)) ::_exit(3);
    if (n == 0 && ::write(ready, "r", 1) != 1) ::_exit(4);
  }
  ::_exit(5);  // never ended by the signal
}

// Runs a saving child, sends it `sig` `after` its first save, and checks the folder.
void Signal_During_Saves(int sig, std::chrono::microseconds after, Handlers handlers) {
  test::TempDir folder;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    Save_For_Ever(folder.Path(), ready[1], handlers);
  }
  ::close(ready[1]);
  char byte = 0;
  pollfd first{ready[0], POLLIN, 0};
  const bool saved_once = ::poll(&first, 1, 5000) == 1 && ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  if (saved_once) std::this_thread::sleep_for(after);
  ::kill(child, sig);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(saved_once) << "the first save never ended";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig)
      << "the saver ended otherwise: status " << status;
  const std::string what = std::string(::strsignal(sig)) + " " + std::to_string(after.count()) +
                           " us after the first save";
  EXPECT_EQ(folder.Names(), std::set<std::string>{"ZipZ-cod.vkc"}) << what;
  const std::string left = folder.Read("ZipZ-cod.vkc");
  EXPECT_TRUE(left == Content('a') || left == Content('b')) << what << ": " << left.size();
}

// Every ending signal at offsets spread over the first 5 ms of saving, a few dozen times each;
// bench/save_signal_soak.sh runs the real program the same way, 200 times a signal.
TEST(SaveUnderSignals, LeavesAWholeFileAndNoTemporary) {
  constexpr int Runs = 24;
  for (const Handlers handlers : {Handlers::Default, Handlers::Terminal}) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGALRM}) {
      for (int run = 0; run < Runs; ++run) {
        Signal_During_Saves(sig, std::chrono::microseconds(run * 5000 / Runs), handlers);
        if (HasFailure()) return;
      }
    }
  }
}

}  // namespace
