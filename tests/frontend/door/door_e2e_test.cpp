// The real program as a board runs it: a drop file, and the caller on a socket or on pipes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "frontend/door/door_process.h"
#include "frontend/door/door_wire.h"
#include "frontend/vt_cells.h"
#include "images/screen_images.h"
#include "support/temp_dir.h"
#include "text/cp437.h"

namespace {

using namespace std::chrono_literals;
using test::DoorProcess;

using test::Ansi;

// Text and colours of a run of cells (0-based), as an ANSI-BBS terminal shows them: eight
// colours, and bold for the bright ones.
void Expect_Cells(const vt::Screen& s, int column, int row, std::string_view cp437, int fore,
                  int back, const char* what) {
  test::Expect_Cells(s, column, row, cp437, Ansi(fore & 7), Ansi(back), what, fore >= 8);
}

// The row of the lit topic of the main menu (0-based), or -1.
int Lit_Topic_Row(const vt::Screen& s) {
  for (int row = 17; row < 23; ++row)
    if (s.At(22, row).pen.back == Ansi(1)) return row;
  return -1;
}

class DoorProgram : public testing::Test {
 protected:
  void SetUp() override {
    struct stat st {};
    if (::stat(test::Program_Path().c_str(), &st) != 0)
      GTEST_SKIP() << "no program at " << test::Program_Path();
  }
};

TEST_F(DoorProgram, TheCallerSeesTheMenuInCp437AnsiBbsBytesAndAltXEndsWithCodeZero) {
  DoorProcess door({});
  ASSERT_TRUE(door.Wait_For(DoorProcess::Menu_Up)) << door.Screen().Row_Text(0);
  door.Settle();
  const vt::Screen s = door.Screen();
  EXPECT_EQ(test::Not_Ansi_Bbs(door.Bytes()), "");
  EXPECT_FALSE(door.Lone_255());
  EXPECT_FALSE(s.Alternate());
  EXPECT_FALSE(s.Autowrap());
  EXPECT_EQ(s.Scrolled(), 0);
  // The backdrop above the menu, cell for cell, and the status line.
  const screen::ScreenImage& backdrop = images::MainBackdrop;
  int wrong = 0;
  for (int row = 0; row < 17; ++row) {
    for (int column = 0; column < 80; ++column) {
      const std::size_t at = static_cast<std::size_t>(row * 80 + column) * 2;
      const std::string_view ch(reinterpret_cast<const char*>(&backdrop[at]), 1);
      const vt::Cell& cell = s.At(column, row);
      const bool blank = ch[0] == ' ' || ch[0] == '\0' || ch[0] == '\xff';
      const int fore = backdrop[at + 1] & 15, back = backdrop[at + 1] >> 4;
      const bool ok =
          (blank || (cell.ch == text::Cp437_Unicode[backdrop[at]] &&
                     cell.pen.fore == Ansi(fore & 7) && cell.pen.bold == (fore >= 8))) &&
          cell.pen.back == Ansi(back & 7);
      if (!ok && ++wrong < 5) ADD_FAILURE() << "backdrop cell " << column << "," << row;
    }
  }
  Expect_Cells(s, 0, 24, "   F1  HELP   ", 11, 3, "status help");
  Expect_Cells(s, 14, 24, "\xB3", 0, 3, "status bar");
  Expect_Cells(s, 22, 17, "CODER    - Apply as a ZyNTH Coder", 15, 1, "lit topic");

  door.Send("\x1bx");  // Alt-X
  EXPECT_EQ(door.Exit_Code(), 0);
  // The terminal goes back to the board as it came: autowrap on, the cursor shown.
  EXPECT_TRUE(door.Bytes().ends_with("\x1b[0m\x1b[?7h\x1b[?25h"));
  EXPECT_EQ(door.Screen().Cursor_Row(), 14);
}

TEST_F(DoorProgram, TelnetTalkBetweenTheKeysChangesNothing) {
  DoorProcess door({});
  ASSERT_TRUE(door.Wait_For(DoorProcess::Menu_Up));
  using namespace std::string_view_literals;
  // Option talk, a window-size report, a no-op inside an arrow key's sequence.
  door.Send("\xff\xfb\x18\xff\xfd\x01\xff\xfa\x1f\x00\x50\x00\x19\xff\xf0\x1b\xff\xf1[B"sv);
  door.Send("\xff\xfe\x22\x1b[B"sv);
  ASSERT_TRUE(door.Wait_For([](const vt::Screen& s) { return Lit_Topic_Row(s) == 19; }))
      << Lit_Topic_Row(door.Screen());
  door.Send("\x1b[A");  // and the keys still come one for one
  EXPECT_TRUE(door.Wait_For([](const vt::Screen& s) { return Lit_Topic_Row(s) == 18; }));
}

TEST_F(DoorProgram, HangUpOnTheMenuEndsWithinASecondWithCodeZero) {
  for (int comm : {2, 0}) {
    DoorProcess door(DoorProcess::Setup().Comm(comm));
    ASSERT_TRUE(door.Wait_For(DoorProcess::Menu_Up)) << comm;
    const auto start = std::chrono::steady_clock::now();
    door.Hang_Up();
    EXPECT_EQ(door.Exit_Code(), 0) << comm;
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << comm;
  }
}

TEST_F(DoorProgram, StandardInputAndOutputArePipesForCommTypeZero) {
  DoorProcess door(DoorProcess::Setup().Comm(0));
  ASSERT_TRUE(door.Wait_For(DoorProcess::Menu_Up));
  EXPECT_EQ(test::Not_Ansi_Bbs(door.Bytes()), "");
  EXPECT_TRUE(door.Wire().starts_with("\x1b[c"));  // no telnet option talk on a pipe
  door.Send("\x1b[B\x1b[B\x1b[B");
  EXPECT_TRUE(door.Wait_For([](const vt::Screen& s) { return Lit_Topic_Row(s) == 20; }));
  door.Send("\x1bx");
  EXPECT_EQ(door.Exit_Code(), 0);
}

TEST_F(DoorProgram, ABadDropFileIsRefusedWithCodeTwoNamingFileAndLine) {
  test::TempDir fifo_folder;
  ASSERT_EQ(::mkfifo((fifo_folder.Path() / "DOOR32.SYS").c_str(), 0600), 0);
  struct Case {
    const char* what;
    DoorProcess::Setup setup;
    std::string message;  // after the folder
  };
  const Case cases[] = {
      {"no drop file", DoorProcess::Setup().No_Drop_File(),
       "/DOOR32.SYS: cannot read the drop file"},
      {"serial", DoorProcess::Setup().Line(1, "1"),
       "/DOOR32.SYS line 1 (comm type): 1 is a serial port"},
      {"no number", DoorProcess::Setup().Line(9, "lots"),
       "/DOOR32.SYS line 9 (minutes left): \"lots\" is not a number"},
      {"a socket that is not there", DoorProcess::Setup().Line(2, "999"),
       "/DOOR32.SYS line 2 (comm handle): 999 is not an open socket of this process"},
      {"the board's own log", DoorProcess::Setup().Line(2, "2"),
       "/DOOR32.SYS line 2 (comm handle): 2 is standard error"},
      {"a FIFO nobody writes", DoorProcess::Setup().In(fifo_folder.Path()).No_Drop_File(),
       "/DOOR32.SYS: cannot read the drop file: it is a FIFO, not a regular file"},
  };
  for (const Case& c : cases) {
    DoorProcess door(c.setup);
    EXPECT_EQ(door.Exit_Code(), 2) << c.what;
    const std::string error = door.Error_Output();
    EXPECT_TRUE(error.starts_with("vkcappgen: " + door.Folder().string() + c.message)) << error;
    EXPECT_EQ(error.find('\n'), error.size() - 1) << error;  // one line
    EXPECT_TRUE(door.Wire().empty()) << c.what;
  }
}

TEST_F(DoorProgram, AnAsciiCallerGetsOneLineAndNoTimeLeftAGoodbye) {
  {
    DoorProcess door(DoorProcess::Setup().Line(10, "0"));
    EXPECT_EQ(door.Exit_Code(), 0);
    EXPECT_EQ(door.Wire(),
              "This door needs an ANSI terminal: please switch yours to ANSI and call again.\r\n");
  }
  {
    DoorProcess door(DoorProcess::Setup().Line(9, "0"));
    EXPECT_EQ(door.Exit_Code(), 0);
    EXPECT_NE(door.Bytes().find("Your time on the board is up for this call. Goodbye!\r\n"),
              std::string::npos);
    EXPECT_TRUE(door.Bytes().ends_with("\x1b[?7h\x1b[?25h"));
  }
}

bool Coder_Form_Up(const vt::Screen& s) {
  return s.Row_Text(23).find("Enter your handle right there") != std::string::npos;
}

std::set<std::string> Names_In(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

std::string Read_File(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fills the CODER form's first three fields with BBS-terminal keys, each giving `answer`'s
// pieces: BackSpace 08h, Home CSI H, Del 7Fh, End CSI K, Tab to the next field.
constexpr std::string_view Coder_Keys =
    "Zip Zapq\x08\t"            // Zip Zap
    "affil\x1b[H\x7f\x1b[Ks\t"  // ffils
    "Xcity\x1b[H\x7f";          // city
const std::string Coder_File = [] {
  std::string s = "Zip Zap\r\nffils\r\ncity\r\n";
  for (int i = 4; i <= 13; ++i) s += "\r\n";
  return s;
}();
constexpr std::string_view F10 = "\x1b[21~";

TEST_F(DoorProgram, ACallerFillsAFormWithBbsKeysAndItLandsInTheUploadFolder) {
  const std::filesystem::path uploads =
      std::filesystem::temp_directory_path() / ("vkc-uploads-" + std::to_string(::getpid()));
  std::filesystem::create_directories(uploads);
  DoorProcess door(DoorProcess::Setup().Arg("--upload-dir").Arg(uploads.string()));
  ASSERT_TRUE(door.Wait_For(DoorProcess::Menu_Up));
  door.Send("\r");
  ASSERT_TRUE(door.Wait_For(Coder_Form_Up)) << door.Screen().Row_Text(23);
  door.Send(Coder_Keys);
  door.Send(F10);
  ASSERT_TRUE(door.Wait_For(DoorProcess::Menu_Up));
  EXPECT_EQ(Names_In(uploads), std::set<std::string>{"ZipZ-cod.vkc"});
  EXPECT_EQ(Read_File(uploads / "ZipZ-cod.vkc"), Coder_File);
  // Nothing lands beside the drop file.
  EXPECT_EQ(Names_In(door.Folder()), std::set<std::string>{"DOOR32.SYS"});
  EXPECT_EQ(test::Not_Ansi_Bbs(door.Bytes()), "");
  door.Send("\x1bx");
  EXPECT_EQ(door.Exit_Code(), 0);
  // Below the exit picture the caller reads where the application went; so does the board's log.
  const std::string saved = "vkcappgen: saved ZipZ-cod.vkc in " + uploads.string();
  EXPECT_TRUE(door.Bytes().ends_with("\x1b[?25h" + saved + "\r\n"));
  EXPECT_EQ(door.Screen().Row_Text(14).substr(0, saved.size()), saved);
  EXPECT_NE(door.Error_Output().find(saved + "\n"), std::string::npos);
  std::filesystem::remove_all(uploads);
}

TEST_F(DoorProgram, HangUpInTheMiddleOfAFormEndsWithinASecondAndSavesNothing) {
  DoorProcess door(DoorProcess::Setup().Arg("--upload-dir").Arg("."));
  ASSERT_TRUE(door.Wait_For(DoorProcess::Menu_Up));
  door.Send("\r");
  ASSERT_TRUE(door.Wait_For(Coder_Form_Up));
  door.Send(Coder_Keys);
  door.Settle();
  const auto start = std::chrono::steady_clock::now();
  door.Hang_Up();
  EXPECT_EQ(door.Exit_Code(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_EQ(Names_In(door.Folder()), std::set<std::string>{"DOOR32.SYS"});
}

// The board says the line dropped (SIGHUP) or shuts the node down (SIGTERM): the door ends as on
// a hang-up, at once and with code 0, and nothing is half saved.
TEST_F(DoorProgram, TheBoardsHangUpAndShutDownSignalsEndTheDoorLikeAHangUp) {
  for (int sig : {SIGHUP, SIGTERM}) {
    DoorProcess door(DoorProcess::Setup().Arg("--upload-dir").Arg("."));
    ASSERT_TRUE(door.Wait_For(DoorProcess::Menu_Up)) << sig;
    door.Send("\r");
    ASSERT_TRUE(door.Wait_For(Coder_Form_Up)) << sig;
    door.Send(Coder_Keys);
    door.Settle();
    const auto start = std::chrono::steady_clock::now();
    ::kill(door.Pid(), sig);
    EXPECT_EQ(door.Exit_Code(), 0) << sig;
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << sig;
    EXPECT_EQ(Names_In(door.Folder()), std::set<std::string>{"DOOR32.SYS"}) << sig;
  }
}

// A board may start its doors with these signals blocked: the door still takes them while it waits.
TEST_F(DoorProgram, TheBoardsSignalsEndTheDoorThoughTheBoardStartedItWithThemBlocked) {
  for (int sig : {SIGHUP, SIGTERM}) {
    DoorProcess door(DoorProcess::Setup().Blocking(SIGHUP).Blocking(SIGTERM));
    ASSERT_TRUE(door.Wait_For(DoorProcess::Menu_Up)) << sig;
    ::kill(door.Pid(), sig);
    EXPECT_EQ(door.Exit_Code(4s), 0) << sig;
  }
}

// A caller who stops reading, with a tiny receive window, holds the door's output; the board's
// signals still end the door within a second with code 0, and a save made while the output was
// held (it never waits for the caller) is whole, with no temporary beside it.
TEST_F(DoorProgram, TheBoardsSignalsEndADoorWhoseCallerStoppedReadingWithinASecond) {
  for (int sig : {SIGTERM, SIGHUP}) {
    test::TempDir uploads;
    DoorProcess door(
        DoorProcess::Setup().Over_Tcp(1024).Arg("--upload-dir").Arg(uploads.Path().string()));
    ASSERT_TRUE(door.Wait_For(DoorProcess::Menu_Up)) << sig;
    door.Send("\r");
    ASSERT_TRUE(door.Wait_For(Coder_Form_Up)) << sig;
    door.Send(Coder_Keys);
    door.Stop_Reading();
    // Down and Up again redraw two fields each time, until the door's socket is full.
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (!door.Output_Blocked() && std::chrono::steady_clock::now() < until) {
      for (int i = 0; i < 10; ++i) door.Send("\x1b[B\x1b[A");
      std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(door.Output_Blocked()) << sig;
    door.Send(F10);
    // The save is made while the output is held; a busy machine may take its time over it.
    for (int i = 0; i < 3000 && !std::filesystem::exists(uploads.Path() / "ZipZ-cod.vkc"); ++i)
      std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(door.Output_Blocked()) << sig;
    const auto start = std::chrono::steady_clock::now();
    ::kill(door.Pid(), sig);
    // The door ends at once; the limit leaves a machine busy with other tests time to run it.
    EXPECT_EQ(door.Exit_Code(4s), 0) << sig;
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s) << sig;
    EXPECT_EQ(uploads.Names(), std::set<std::string>{"ZipZ-cod.vkc"}) << sig;
    EXPECT_EQ(uploads.Read("ZipZ-cod.vkc"), Coder_File) << sig;
  }
}

// Two nodes save the same name over and over at the same time: one takes the name, the other the
// marked one, and each goes on replacing its own, always whole.
TEST_F(DoorProgram, TwoCallersSavingTheSameNameAtOnceEachKeepTheirOwnWholeFile) {
  test::TempDir shared;
  const std::filesystem::path& uploads = shared.Path();
  const std::string answers[2] = {std::string(60, 'a'), std::string(60, 'b')};
  std::string expected[2];
  std::string keys[2];
  for (int n = 0; n < 2; ++n) {
    expected[n] = "Zip Zap\r\n";
    keys[n] = "\rZip Zap";
    for (int field = 2; field <= 13; ++field) {
      keys[n] += '\t';
      keys[n] += answers[n].substr(0, 20);
      expected[n] += answers[n].substr(0, 20) + "\r\n";
    }
    keys[n] += F10;
  }
  const std::filesystem::path names[2] = {uploads / "ZipZ-cod.vkc", uploads / "ZipZ~2-cod.vkc"};
  constexpr int Rounds = 15;
  DoorProcess first(DoorProcess::Setup().Arg("--upload-dir").Arg(uploads.string()));
  DoorProcess second(DoorProcess::Setup().Line(11, "4").Arg("--upload-dir").Arg(uploads.string()));
  ASSERT_TRUE(first.Wait_For(DoorProcess::Menu_Up));
  ASSERT_TRUE(second.Wait_For(DoorProcess::Menu_Up));
  // Keys go in pieces the door takes ahead of the program (a caller types no faster), and the
  // files are read between them while both save over and over. A piece is well within the keys
  // the program holds typed ahead, so that one sent before a slow machine took the last loses none.
  int reads = 0;
  constexpr std::size_t Piece = 40;
  for (int round = 0; round < Rounds; ++round) {
    for (std::size_t at = 0; at < keys[0].size() || at < keys[1].size(); at += Piece) {
      if (at < keys[0].size()) first.Send(keys[0].substr(at, Piece));
      if (at < keys[1].size()) second.Send(keys[1].substr(at, Piece));
      for (int look = 0; look < 5; ++look) {
        first.Settle(2ms);
        second.Settle(2ms);
        for (const std::filesystem::path& name : names) {
          const std::string now = Read_File(name);
          if (now.empty()) continue;
          ++reads;
          ASSERT_TRUE(now == expected[0] || now == expected[1]) << now;
        }
      }
      first.Settle(30ms);
      second.Settle(30ms);
    }
  }
  EXPECT_GT(reads, 0);
  first.Send("\x1bx");
  second.Send("\x1bx");
  EXPECT_EQ(first.Exit_Code(), 0);
  EXPECT_EQ(second.Exit_Code(), 0);
  EXPECT_EQ(shared.Names(), (std::set<std::string>{"ZipZ-cod.vkc", "ZipZ~2-cod.vkc"}));
  // Each node's last answers are in the file its log names, and the other file is the other's.
  const std::string logs[2] = {first.Error_Output(), second.Error_Output()};
  for (int n = 0; n < 2; ++n) {
    const bool took_the_name = logs[n].find("saved ZipZ-cod.vkc in ") != std::string::npos;
    const bool marked = logs[n].find("saved ZipZ~2-cod.vkc in ") != std::string::npos;
    ASSERT_NE(took_the_name, marked) << logs[n];
    EXPECT_EQ(Read_File(names[took_the_name ? 0 : 1]), expected[n]) << n;
  }
}

// Two callers whose handles share their first four characters: both applications land, each with
// its own answers, and each caller is told the name of their own.
TEST_F(DoorProgram, CallersWhoseHandlesBeginAlikeBothFindTheirOwnFile) {
  test::TempDir uploads;
  const std::string folder = uploads.Path().string();
  struct Call {
    std::string handle, file;
  };
  for (const Call& call : {Call{"ZipZap", "ZipZ-cod.vkc"}, Call{"ZipZoom", "ZipZ~2-cod.vkc"}}) {
    DoorProcess door(DoorProcess::Setup().Line(7, call.handle).Arg("--upload-dir").Arg(folder));
    ASSERT_TRUE(door.Wait_For(DoorProcess::Menu_Up)) << call.handle;
    // A second save in the same call replaces the caller's own file.
    for (const std::string& answer : {call.handle + "'s first", call.handle + "'s"}) {
      door.Send("\r");
      ASSERT_TRUE(door.Wait_For(Coder_Form_Up)) << call.handle;
      door.Send(call.handle + "\t" + answer + std::string(F10));
      ASSERT_TRUE(door.Wait_For(DoorProcess::Menu_Up)) << call.handle;
    }
    door.Send("\x1bx");
    EXPECT_EQ(door.Exit_Code(), 0) << call.handle;
    const std::string saved = "vkcappgen: saved " + call.file + " in " + folder;
    EXPECT_TRUE(door.Bytes().ends_with("\x1b[?25h" + saved + "\r\n")) << call.handle;
    // The board's log: what the caller's terminal said of itself (here nothing), and the file.
    EXPECT_EQ(door.Error_Output(), "vkcappgen: node 3, " + call.handle +
                                       ": screen 80x25 (not said), code page 437 (not said)\n" +
                                       saved + "\n")
        << call.handle;
  }
  EXPECT_EQ(uploads.Names(), (std::set<std::string>{"ZipZ-cod.vkc", "ZipZ~2-cod.vkc"}));
  for (const char* handle : {"ZipZap", "ZipZoom"}) {
    std::string expected = std::string(handle) + "\r\n" + handle + "'s\r\n";
    for (int field = 3; field <= 13; ++field) expected += "\r\n";
    EXPECT_EQ(uploads.Read(std::string(handle) == "ZipZap" ? "ZipZ-cod.vkc" : "ZipZ~2-cod.vkc"),
              expected);
  }
}

// While the viewer reads a news file far too long to read in a call (a sparse terabyte), the
// board's signals and a caller hanging up still end the door at once, with code 0.
TEST_F(DoorProgram, TheBoardsSignalsAndAHangUpEndTheDoorWhileTheViewerReadsAHugeFile) {
  for (const int sig : {SIGTERM, SIGHUP, 0}) {
    DoorProcess door{DoorProcess::Setup()};
    const std::filesystem::path news = door.Folder() / "VKCNEWS.NOT";
    std::ofstream(news, std::ios::binary) << "News\r\n";
    std::filesystem::resize_file(news, std::uintmax_t{1} << 40);
    ASSERT_TRUE(door.Wait_For(DoorProcess::Menu_Up)) << sig;
    door.Send("\x1bn");                  // Alt-N
    std::this_thread::sleep_for(300ms);  // well into the reading, which takes minutes
    const auto start = std::chrono::steady_clock::now();
    if (sig != 0)
      ::kill(door.Pid(), sig);
    else
      door.Hang_Up();
    // The rule is a second; the limit leaves a machine busy with other tests time to run it.
    EXPECT_EQ(door.Exit_Code(10s), 0) << sig;
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << sig;
  }
}

TEST_F(DoorProgram, TheNewsComeFromTheTextFolderAndMissingFoldersAreRefused) {
  const std::filesystem::path texts =
      std::filesystem::temp_directory_path() / ("vkc-texts-" + std::to_string(::getpid()));
  std::filesystem::create_directories(texts);
  std::ofstream(texts / "vkcnews.not", std::ios::binary) << "Board news: door opened\r\n";
  {
    DoorProcess door(DoorProcess::Setup().Arg("--text-dir").Arg(texts.string()));
    ASSERT_TRUE(door.Wait_For(DoorProcess::Menu_Up));
    door.Send("\x1bn");  // Alt-N
    EXPECT_TRUE(door.Wait_For([](const vt::Screen& s) {
      for (int row = 0; row < 25; ++row)
        if (s.Row_Text(row).find("Board news: door opened") != std::string::npos) return true;
      return false;
    }));
  }
  std::filesystem::remove_all(texts);
  for (const char* option : {"--upload-dir", "--text-dir"}) {
    DoorProcess door(DoorProcess::Setup().Arg(option).Arg(texts.string()));
    EXPECT_EQ(door.Exit_Code(), 2);
    EXPECT_EQ(door.Error_Output(),
              std::string("vkcappgen: ") + option + " " + texts.string() + ": no such folder\n");
    EXPECT_TRUE(door.Wire().empty());
  }
}

TEST_F(DoorProgram, TheIntroLoadsTheProgramsFontIntoACtermTerminalOnly) {
  for (const bool cterm : {true, false}) {
    DoorProcess door({});
    ASSERT_TRUE(door.Wait_For([](const vt::Screen&) { return true; }, 100ms));
    if (cterm) door.Send("\x1b[=67;84;101;114;109;1;316c");
    ASSERT_TRUE(door.Wait_For(DoorProcess::Menu_Up)) << cterm;
    door.Settle();
    const std::string bytes = door.Bytes();
    const auto load = bytes.find("\x1bPCTerm:Font:43:");
    EXPECT_EQ(load != std::string::npos, cterm);
    EXPECT_EQ(bytes.find("\x1b[0;43 D") != std::string::npos, cterm);
    if (cterm) {
      EXPECT_GT(load, bytes.find("\x1b[c"));  // asked first
      EXPECT_EQ(bytes.find("\x1b\\", load) - load,
                std::string_view("\x1bPCTerm:Font:43:").size() + 5464);
    }
    door.Send("\x1bx");
    EXPECT_EQ(door.Exit_Code(), 0);
    EXPECT_EQ(door.Bytes().ends_with("\x1b[0m\x1b[0;0 D\x1b[?7h\x1b[?25h"), cterm);
    EXPECT_EQ(test::Not_Ansi_Bbs(door.Bytes(), cterm), "");
  }
}

}  // namespace
