// Every fatal stop of the real program in a real terminal (tmux): the terminal is given back
// (normal screen, mouse reporting off, cursor shown) before the message is read, the message
// stands readable on a line of its own, and the exit code is the stop's own. The stops that the
// program's fixed tables never reach are run as fault drills.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "shell/fault_drill.h"
#include "support/tmux_session.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

struct FatalStop {
  const char* drill;
  const char* message;  // as the applicant reads it
  int exit_code;
  // The field editor's errors stand on row 12 of the screen and wait for a key; the window
  // errors are a line of their own after the screen.
  bool on_the_screen;
};

const FatalStop Stops[] = {
    {"field-error-1", "Error 1: Invalid value of 41 in Create_Fields with a MaxInputFields of 40",
     10, true},
    {"field-error-2", "Error 2 : Insufficient Memory on Heap. Available 0. Required 3367", 10,
     true},
    {"field-error-3", "Error 3 : Field operation not allowed before before Create_Fields", 10,
     true},
    {"field-error-4", "Error 4 : Field ID: 6 out of range", 10, true},
    {"field-error-6", "Error 6 : Invalid X or Y value defined in Add_Field ID: 5", 10, true},
    {"field-error-9", "Error 9 : Invalid X or Y coordinate defined in Add_Message ID: 1", 10, true},
    {"field-error-13", "Error 13 : Cannot Activate_Table - Table outside range", 10, true},
    {"field-error-14", "Error 14 : call Create_Tables or Create_Fields first", 10, true},
    {"window-size", "Pop-up window error: Invalid window dimensions", 0, false},
    {"window-memory", "Pop-up window error: Not enough memory to create window", 0, false},
};

void PrintTo(const FatalStop& stop, std::ostream* os) {
  *os << stop.drill;
}

class FatalStopTmux : public testing::TestWithParam<FatalStop> {};

TEST_P(FatalStopTmux, GivesTheTerminalBackBeforeItsMessage) {
  if (!test::Have_Tmux()) GTEST_SKIP() << "tmux is not installed";
  const std::string program = test::Built_Program("vkcappgen");
  struct stat st {};
  if (::stat(program.c_str(), &st) != 0) GTEST_SKIP() << "no program at " << program;
  const FatalStop& stop = GetParam();
  {
    test::TmuxSession t(80, 25, "sh -c " + test::Shell_Quote(program + "; echo ended=$?; sleep 60"),
                        std::string(shell::Fault_Drill_Setting) + "=" + stop.drill);
    ASSERT_TRUE(t.Started()) << t.Failure();
    ASSERT_TRUE(t.Wait_For_Text("Slap Enter")) << t.Text();
    ASSERT_EQ(t.Flags("#{alternate_on} #{mouse_any_flag}"), "1 1");
    ASSERT_TRUE(t.Keys("F12"));
    if (stop.on_the_screen) {
      // Shown while the program still has the terminal, until a key is pressed.
      ASSERT_TRUE(t.Wait_For([&](const std::string&) {
        return t.Line(11).rfind(stop.message, 0) == 0;
      })) << t.Text();
      EXPECT_EQ(t.Flags("#{alternate_on}"), "1");
      ASSERT_TRUE(t.Keys("x"));
    }
    const std::string ended = "ended=" + std::to_string(stop.exit_code);
    ASSERT_TRUE(t.Wait_For_Text("ended=")) << t.Text();
    const std::vector<std::string> lines = Lines(t.Text());
    bool message_read = false, code_read = false;
    for (const std::string& line : lines) {
      if (stop.on_the_screen ? line.rfind(stop.message, 0) == 0 : line == stop.message)
        message_read = true;
      if (line == ended) code_read = true;
    }
    EXPECT_TRUE(message_read) << t.Text();
    EXPECT_TRUE(code_read) << t.Text();
    EXPECT_EQ(t.Flags("#{alternate_on} #{cursor_flag} #{mouse_any_flag} #{mouse_sgr_flag}"),
              "0 1 0 0");
  }
}

INSTANTIATE_TEST_SUITE_P(Drills, FatalStopTmux, testing::ValuesIn(Stops),
                         [](const testing::TestParamInfo<FatalStop>& test) {
                           std::string name = test.param.drill;
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
