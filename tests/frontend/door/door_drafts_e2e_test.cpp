// A caller whose call ends in the middle of a form, as the program run as a door meets it: the
// next call of the same caller finds the answers in the form, and saving ends the draft.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "forms/form_runner.h"
#include "frontend/core/loop/host_clock.h"
#include "frontend/door/door_host.h"
#include "frontend/door/door_process.h"
#include "pc/program_end.h"
#include "shell/program.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using test::DoorProcess;

constexpr std::string_view F10 = "\x1b[21~";

// Row 23 (0-based) holds the hint for the handle field.
bool Form_Up(const vt::Screen& s) {
  return s.Row_Text(23).find("Enter your handle right there") != std::string::npos;
}

TEST(DoorDrafts, ACallerWhoseCallEndsMidFormFindsTheAnswersOnTheNextCall) {
  struct stat st {};
  // These tests start the built program as a process of its own, so without it they are skipped,
  // not failed.
  if (::stat(test::Program_Path().c_str(), &st) != 0)
    GTEST_SKIP() << "no program at " << test::Program_Path();
  // Each way out must end the door with code 0 and leave the same draft behind.
  const struct {
    const char* name;
    std::function<void(DoorProcess&)> end;
  } endings[] = {
      {"the line drops", [](DoorProcess& door) { door.Hang_Up(); }},
      {"the board hangs up", [](DoorProcess& door) { ::kill(door.Pid(), SIGHUP); }},
      {"the board shuts the node down", [](DoorProcess& door) { ::kill(door.Pid(), SIGTERM); }},
  };
  for (const auto& ending : endings) {
    SCOPED_TRACE(ending.name);
    // A new folder for each ending, so that no draft of the one before can pass for this one's.
    test::TempDir board;
    const std::filesystem::path uploads = board.Path() / "up";
    std::filesystem::create_directory(uploads);
    const auto call = [&] {
      return DoorProcess::Setup().Line(5, "17").Arg("--upload-dir").Arg(uploads.string());
    };
    {
      DoorProcess door(call());
      ASSERT_TRUE(door.Wait_For(DoorProcess::Menu_Up));
      door.Send("\r");
      ASSERT_TRUE(door.Wait_For(Form_Up));
      door.Send("ZipZap\tcoder\tI code");  // the third answer is still being typed
      // Waits until the typing shows on the screen; without this the end of the call could
      // overtake keys the program has not read yet.
      ASSERT_TRUE(door.Wait_For(
          [](const vt::Screen& s) { return s.Row_Text(9).find("I code") != std::string::npos; }));
      ending.end(door);
      EXPECT_EQ(door.Exit_Code(), 0);
    }
    // Beside the upload folder, not in it.
    EXPECT_TRUE(std::filesystem::is_empty(uploads));
    // No --drafts-dir is given, so the folder takes the upload folder's name with "-drafts" added.
    EXPECT_EQ(test::TempDir::Names_In(board.Path() / "up-drafts"),
              std::set<std::string>{"record-17-cod.draft"});

    DoorProcess again(call());
    ASSERT_TRUE(again.Wait_For(DoorProcess::Menu_Up));
    again.Send("\r");
    // Nothing but Enter is typed in this call, so a handle on row 7 can only have come from the
    // draft.
    ASSERT_TRUE(again.Wait_For([](const vt::Screen& s) {
      return Form_Up(s) && s.Row_Text(7).find("ZipZap") != std::string::npos;
    })) << again.Screen().Row_Text(7);
    EXPECT_NE(again.Screen().Row_Text(24).find(forms::Draft_Back_Text), std::string::npos)
        << again.Screen().Row_Text(24);
    again.Send(F10);
    ASSERT_TRUE(again.Wait_For(DoorProcess::Menu_Up));
    again.Send("\x18");
    EXPECT_EQ(again.Exit_Code(), 0);
    // The file has one line for each of 13 fields: the three answers, the unfinished third among
    // them, then ten empty lines.
    std::string expected = "ZipZap\r\ncoder\r\nI code\r\n";
    for (int field = 4; field <= 13; ++field) expected += "\r\n";
    EXPECT_EQ(board.Read("up/ZipZ-cod.vkc"), expected);
    EXPECT_TRUE(std::filesystem::is_empty(board.Path() / "up-drafts")) << "saving ends the draft";
  }
}

// The door's own limits on virtual time: the caller's minutes run out, or the caller goes idle,
// with a form open; the answers are kept as on a dropped line.
TEST(DoorDrafts, TheTimeAndIdleLimitsKeepTheAnswersOfAnOpenForm) {
  for (const bool idle : {false, true}) {
    SCOPED_TRACE(idle ? "idle" : "time");
    // The door reads and writes fds[0]; the test holds the caller's end, fds[1], and keeps it
    // open, so that no hang-up can end the run before the limit does.
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    test::TempDir board;
    {
      frontend::core::ManualClock clock;
      frontend::door::SessionRules rules;
      // Just one limit can strike in each round: without a time left the 3 idle minutes end the
      // call, and with 5 minutes left the idle limit of 60 is out of reach.
      rules.time_left = idle ? std::nullopt : std::optional<pc::Duration>(5min);
      rules.idle_limit = idle ? 3min : 60min;
      frontend::door::DoorHost host({fds[0], fds[0], true}, rules, {}, clock);
      pc::Machine machine(host);
      std::string error;
      ASSERT_TRUE(host.Start(error)) << error;
      shell::Program program(machine, {board.Path(), board.Path()});
      program.Set_Door({"record-17", board.Path() / "drafts"});
      // Written before the program runs; the socket holds the keys until they are read. Enter goes
      // as CR LF, and the first answer must still land in the first field.
      const std::string keys = "\r\nZipZap\tcoder";  // typed ahead: Enter on CODER, two answers
      ASSERT_EQ(::write(fds[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
      try {
        program.Run();
      } catch (const pc::ProgramEnd& end) {
        EXPECT_EQ(end.exit_code, 0);
      }
      // The virtual clock must have reached the limit, which shows that the call did not end early
      // for another reason.
      EXPECT_GE(clock.Now(), idle ? 3min : 5min);
    }
    ::close(fds[0]);
    ::close(fds[1]);
    // 15 bytes are the two answers with their line ends, 8 for "ZipZap" and 7 for "coder"; the
    // rest of the draft is not compared.
    EXPECT_EQ(board.Read("drafts/record-17-cod.draft").substr(0, 15), "ZipZap\r\ncoder\r\n");
  }
}

TEST(DoorDrafts, ADraftsFolderInsideTheUploadFolderIsRefused) {
  struct stat st {};
  if (::stat(test::Program_Path().c_str(), &st) != 0)
    GTEST_SKIP() << "no program at " << test::Program_Path();
  test::TempDir uploads;
  // The upload folder itself and a folder below it; "/d" is never created here, so the refusal
  // cannot depend on its being there.
  for (const std::string& drafts : {uploads.Path().string(), uploads.Path().string() + "/d"}) {
    DoorProcess door(DoorProcess::Setup()
                         .Arg("--upload-dir")
                         .Arg(uploads.Path().string())
                         .Arg("--drafts-dir")
                         .Arg(drafts));
    EXPECT_EQ(door.Exit_Code(), 2);
    EXPECT_EQ(door.Error_Output(), "vkcappgen: --drafts-dir " + drafts +
                                       ": inside the upload folder " + uploads.Path().string() +
                                       ", where every caller's files are shared\n");
    EXPECT_TRUE(door.Bytes().empty()) << "the caller got nothing";
  }
}

}  // namespace
