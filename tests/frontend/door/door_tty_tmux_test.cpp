// A sysop trying the door out on a terminal (comm type 0 on standard I/O): whatever signal ends
// it, the terminal is given back whole: its line editing and echo, reads that wait for a key
// (the terminal is not left non-blocking), autowrap and the cursor.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/tmux_session.h"

namespace {

using namespace std::chrono_literals;

struct Ending {
  const char* name;
  int sig;
  int exit_code;  // as the shell sees it
};

class DoorOnATerminal : public testing::TestWithParam<Ending> {};

TEST_P(DoorOnATerminal, GivesTheTerminalBackWhateverEndsIt) {
  if (!test::Have_Tmux()) GTEST_SKIP() << "tmux is not installed";
  const Ending& e = GetParam();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("vkc-door-tty-" + std::to_string(::getpid()) + e.name);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "DOOR32.SYS") << "0\r\n0\r\n38400\r\nThe Board\r\n1\r\nZip Zap\r\nZipZap\r\n"
                                       "50\r\n45\r\n1\r\n1\r\n";
  const std::string command =
      test::Built_Program("vkcappgen") + " --door " + (dir / "DOOR32.SYS").string() +
      " --upload-dir " + dir.string() +
      "; r=$?; echo; echo ended=$r; stty -a; echo shown; head -c1 >/dev/null; echo head=$?; "
      "sleep 30";
  test::TmuxSession t(80, 25, "sh -c " + test::Shell_Quote(command));
  ASSERT_TRUE(t.Started()) << t.Failure();
  ASSERT_TRUE(t.Wait_For_Text("Slap Enter")) << t.Text();
  // The shell's one child is the door.
  std::ifstream children("/proc/" + std::to_string(t.Pane_Pid()) + "/task/" +
                         std::to_string(t.Pane_Pid()) + "/children");
  int pid = 0;
  children >> pid;
  ASSERT_GT(pid, 0);
  ::kill(pid, e.sig);
  ASSERT_TRUE(t.Wait_For_Text("ended=" + std::to_string(e.exit_code))) << t.Text();
  // The settings as the shell finds them, once all of them are on the screen.
  ASSERT_TRUE(t.Wait_For_Text("\nshown")) << t.Text();
  const std::string text = t.Text();
  EXPECT_NE(text.find(" icanon"), std::string::npos) << text;
  EXPECT_NE(text.find(" echo "), std::string::npos) << text;
  EXPECT_EQ(t.Flags("#{cursor_flag} #{wrap_flag}"), "1 1");
  // A read that waits for the key instead of failing at once.
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(t.Text().find("head="), std::string::npos) << t.Text();
  ASSERT_TRUE(t.Keys("x Enter"));
  EXPECT_TRUE(t.Wait_For_Text("head=0")) << t.Text();
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, DoorOnATerminal,
    testing::Values(Ending{"INT", SIGINT, 128 + SIGINT}, Ending{"QUIT", SIGQUIT, 128 + SIGQUIT},
                    Ending{"USR1", SIGUSR1, 128 + SIGUSR1}, Ending{"ALRM", SIGALRM, 128 + SIGALRM},
                    Ending{"TERM", SIGTERM, 0}, Ending{"HUP", SIGHUP, 0}),
    [](const testing::TestParamInfo<Ending>& test) { return std::string(test.param.name); });

}  // namespace
