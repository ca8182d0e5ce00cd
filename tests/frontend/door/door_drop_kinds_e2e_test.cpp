// Each kind of drop file as a board writes it, with the caller on standard input and output: two
// pipes, one socket, or a terminal; and the caller's time left, in the file's own unit.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "frontend/door/board_drop_files.h"
#include "frontend/door/door_process.h"
#include "support/tmux_session.h"

namespace {

using namespace std::chrono_literals;
using test::DoorProcess;

bool Shows(const vt::Screen& s, std::string_view text) {
  for (int row = 0; row < 25; ++row)
    if (s.Row_Text(row).find(text) != std::string::npos) return true;
  return false;
}

class DoorDropKinds : public testing::Test {
 protected:
  void SetUp() override {
    struct stat st {};
    if (::stat(test::Program_Path().c_str(), &st) != 0)
      GTEST_SKIP() << "no program at " << test::Program_Path();
  }
};

TEST_F(DoorDropKinds, EachKindServesACallerOnPipesOrASocket) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const test::BoardDropFile* file : test::Board_Drop_Files)
    files.emplace_back(file->name, file->text);
  // A board that says "standard I/O" with comm type 2 and a socket of -1.
  files.emplace_back("DOOR32.SYS",
                     test::With_Lines(test::Board_Door32.text, {{1, "2"}, {2, "-1"}}));
  for (const auto& [name, text] : files) {
    for (const bool socket : {false, true}) {
      const std::string what = name + (socket ? " on a socket" : " on pipes");
      DoorProcess::Setup setup;
      setup.Board_Drop_File(name, text);
      if (socket) setup.Stdio_On_Socket();
      DoorProcess door(setup);
      ASSERT_TRUE(door.Wait_For(DoorProcess::Menu_Up)) << what << "\n" << door.Screen().Row_Text(0);
      EXPECT_TRUE(door.Wire().starts_with("\x1b[")) << what << ": telnet talk on standard I/O";
      door.Send("\x1bx");  // Alt-X
      EXPECT_EQ(door.Exit_Code(), 0) << what;
      // The board's log names the caller (and the node where the file says it).
      const std::string who = name == "CHAIN.TXT"           ? "ZipZap"
                              : name.starts_with("DORINFO") ? "node 3, Zip Zap"
                                                            : "node 3, ZipZap";
      EXPECT_EQ(door.Error_Output(),
                "vkcappgen: " + who + ": screen 80x25 (not said), code page 437 (not said)\n")
          << what;
    }
  }
}

TEST_F(DoorDropKinds, TheTimeLeftIsReadInTheFilesOwnUnit) {
  // Two seconds left where the file counts seconds, none where it counts minutes: either way the
  // caller is sent off well within the minute that a wrong unit would give at least.
  for (const test::BoardDropFile* file : test::Board_Drop_Files) {
    std::string text = test::With_Minutes(*file, 0);
    if (file->in_seconds) text = test::With_Lines(file->text, {{file->minutes_line, "2"}});
    DoorProcess door(DoorProcess::Setup().Board_Drop_File(std::string(file->name), text));
    EXPECT_TRUE(
        door.Wait_For([](const vt::Screen& s) { return Shows(s, "time on the board is up"); }, 30s))
        << file->name << "\n"
        << door.Screen().Row_Text(0);
    EXPECT_EQ(door.Exit_Code(), 0) << file->name;
  }
}

TEST_F(DoorDropKinds, EachKindServesACallerOnATerminal) {
  if (!test::Have_Tmux()) GTEST_SKIP() << "tmux is not installed";
  for (const test::BoardDropFile* file : test::Board_Drop_Files) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vkc-door-kind-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / file->name, std::ios::binary) << file->text;
    const std::string command = test::Built_Program("vkcappgen") + " --door " +
                                test::Shell_Quote((dir / file->name).string()) +
                                "; echo ended=$?; sleep 30";
    test::TmuxSession t(80, 25, "sh -c " + test::Shell_Quote(command));
    ASSERT_TRUE(t.Started()) << t.Failure();
    EXPECT_TRUE(t.Wait_For_Text("Slap Enter")) << file->name << "\n" << t.Text();
    t.Keys("M-x");
    EXPECT_TRUE(t.Wait_For_Text("ended=0")) << file->name << "\n" << t.Text();
    std::filesystem::remove_all(dir);
  }
}

// A caller on a terminal of 80x24, as an SSH or PuTTY caller starts: the terminal's answer says
// so, the notice shows, and once the window is 80x25 the door's next question finds it so and
// the menu comes.
TEST_F(DoorDropKinds, ACallerOnEightyByTwentyFourSeesTheNoticeThenTheMenu) {
  if (!test::Have_Tmux()) GTEST_SKIP() << "tmux is not installed";
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vkc-door-small-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "DOOR.SYS", std::ios::binary) << test::Board_Door_Sys.text;
  const std::string command = test::Built_Program("vkcappgen") + " --door " +
                              test::Shell_Quote((dir / "DOOR.SYS").string()) + " 2>" +
                              test::Shell_Quote((dir / "log").string()) +
                              "; echo ended=$?; sleep 30";
  test::TmuxSession t(80, 24, "sh -c " + test::Shell_Quote(command));
  ASSERT_TRUE(t.Started()) << t.Failure();
  EXPECT_TRUE(t.Wait_For_Text("It is 80x24 now; Ctrl-C quits.")) << t.Text();
  EXPECT_EQ(t.Text().find("Slap Enter"), std::string::npos);
  ASSERT_TRUE(t.Run("resize-window -t t -x 80 -y 25"));
  EXPECT_TRUE(t.Wait_For_Text("Slap Enter")) << t.Text();
  t.Keys("M-x");
  EXPECT_TRUE(t.Wait_For_Text("ended=0")) << t.Text();
  std::ifstream log(dir / "log");
  const std::string said((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(said.find("vkcappgen: node 3, ZipZap: screen 80x24 (cursor report), UTF-8\n"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("vkcappgen: node 3, ZipZap: now screen 80x25 (cursor report), UTF-8\n"),
            std::string::npos)
      << said;
  std::filesystem::remove_all(dir);
}

}  // namespace
