// Every kind of drop file, as boards write them, and what each line may and may not hold.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "frontend/door/board_drop_files.h"
#include "frontend/door/door_setup.h"
#include "frontend/door/drop_file.h"

namespace {

using frontend::door::DropFormat;
using frontend::door::Emulation;
using frontend::door::Format_Of_Name;
using frontend::door::Parse_Drop_File;
using namespace std::chrono_literals;

// The name must be one that Format_Of_Name knows, since the optional is opened unchecked; the
// board files used below all carry such names.
DropFormat Format_Of(const test::BoardDropFile& file) {
  return *Format_Of_Name(file.name);
}

// The whole name has to match, so a backup's extra ".bak" or "~" makes it no drop file. For
// DORINFO the part before the dot must be digits, and not too many: 1 and 12 pass, while no digit,
// a letter and 1234 are refused.
TEST(DropFileFormats, EachKindIsToldByItsNameInAnyCase) {
  const std::pair<std::string_view, std::optional<DropFormat>> cases[] = {
      {"DOOR32.SYS", DropFormat::Door32},    {"door32.sys", DropFormat::Door32},
      {"DOOR.SYS", DropFormat::DoorSys},     {"Door.Sys", DropFormat::DoorSys},
      {"DORINFO1.DEF", DropFormat::DorInfo}, {"dorinfo12.def", DropFormat::DorInfo},
      {"DORINFO.DEF", std::nullopt},         {"DORINFOA.DEF", std::nullopt},
      {"DORINFO1234.DEF", std::nullopt},     {"CHAIN.TXT", DropFormat::Chain},
      {"chain.txt", DropFormat::Chain},      {"DOOR32.SYS.bak", std::nullopt},
      {"door.sys~", std::nullopt},           {"", std::nullopt},
  };
  for (const auto& [name, format] : cases) EXPECT_EQ(Format_Of_Name(name), format) << name;
}

TEST(DropFileFormats, WhatEachKindSaysOfTheCaller) {
  // What the parser should report for one sample file. A 0 in the numbers, or an empty name,
  // stands for something that kind of file does not tell.
  struct Case {
    const test::BoardDropFile* file;
    std::string bbs_name;
    std::string real_name;
    long columns, rows, baud, node;
  };
  const Case cases[] = {
      {&test::Board_Door32, "The Board 1.0", "Zip Zap", 0, 0, 38400, 3},
      {&test::Board_Door_Sys, "", "Zip Zap", 0, 24, 38400, 3},
      {&test::Board_Dorinfo, "The Board", "Zip Zap", 0, 0, 38400, 3},  // from its name
      {&test::Board_Chain, "The Board", "Zip Zap", 80, 25, 38400, 0},  // it names no node
  };
  for (const Case& c : cases) {
    // The file's own name goes in with its text because DORINFO has no line for the node: the
    // parser takes the 3 from the name.
    const auto result =
        Parse_Drop_File(c.file->text, std::string(c.file->name), Format_Of(*c.file));
    ASSERT_TRUE(result.file) << result.error;
    const auto& d = *result.file;
    EXPECT_EQ(d.comm_type, frontend::door::CommType::Local) << c.file->name;
    // DORINFO gives no separate handle, so the real name is expected in its place; the other kinds
    // carry both.
    EXPECT_EQ(d.handle, c.file == &test::Board_Dorinfo ? "Zip Zap" : "ZipZap") << c.file->name;
    EXPECT_EQ(d.real_name, c.real_name) << c.file->name;
    EXPECT_EQ(d.bbs_name, c.bbs_name) << c.file->name;
    EXPECT_EQ(d.time_left, 45min) << c.file->name;
    EXPECT_EQ(d.emulation, Emulation::Ansi) << c.file->name;
    EXPECT_EQ(d.node, c.node) << c.file->name;
    EXPECT_EQ(d.screen_columns, c.columns) << c.file->name;
    EXPECT_EQ(d.screen_rows, c.rows) << c.file->name;
    EXPECT_EQ(d.baud_rate, c.baud) << c.file->name;
  }
}

TEST(DropFileFormats, GoodAndBrokenLinesOfEachKind) {
  // One sample file with some lines replaced, and what must come of it. Line numbers count from 1,
  // as they do in the messages. The defaults are what the samples say unchanged, 45 minutes and
  // ANSI, so a case spells out only what its change affects.
  struct Case {
    const char* what;
    const test::BoardDropFile* file;
    std::vector<std::pair<int, std::string>> lines;
    std::string error;  // empty: read
    std::chrono::seconds time_left = 45min;
    Emulation emulation = Emulation::Ansi;
  };
  // Cuts the long DOOR.SYS down to its first 31 lines. Each pass moves just past the next line
  // end, so the sample must have at least 31 of them: a failed search would wrap round to the
  // start of the text.
  const std::string door_sys_31 = [] {
    std::string s(test::Board_Door_Sys.text);
    std::size_t at = 0;
    for (int line = 0; line < 31; ++line) at = s.find("\r\n", at) + 2;
    return s.substr(0, at);
  }();
  const test::BoardDropFile short_door_sys = {"DOOR.SYS", door_sys_31, 18, true};
  const auto& door32 = test::Board_Door32;
  const auto& door_sys = test::Board_Door_Sys;
  const auto& dorinfo = test::Board_Dorinfo;
  const auto& chain = test::Board_Chain;
  const Case cases[] = {
      // DOOR32.SYS: standard I/O said three ways; the rest is as it always was.
      {"handle -1", &door32, {{1, "2"}, {2, "-1"}}, ""},
      {"handle -2",
       &door32,
       {{2, "-2"}},
       "F line 2 (comm handle): \"-2\" is out of range (-1..2147483647)"},
      // DOOR.SYS
      {"the first, 31-line form", &short_door_sys, {}, ""},
      {"COM0: is a local caller", &door_sys, {{1, "COM0:"}}, ""},
      {"a port without its colon", &door_sys, {{1, "com2"}}, ""},
      {"a port that is none",
       &door_sys,
       {{1, "/dev/ttyS0"}},
       "F line 1 (comm port): \"/dev/ttyS0\" is not a serial port (COM0: for none, COM1: and up)"},
      {"the seconds count, not the minutes", &door_sys, {{18, "90"}, {19, "45"}}, "", 90s},
      {"seconds that are no number",
       &door_sys,
       {{18, "2700s"}},
       "F line 18 (seconds left): \"2700s\" is not a number"},
      {"minutes that are no number",
       &door_sys,
       {{19, "x"}},
       "F line 19 (minutes left): \"x\" is not a number"},
      {"no limit",
       &door_sys,
       {{18, "99999999999999"}},
       "",
       std::chrono::minutes(frontend::door::Most_Minutes_Left)},
      {"plain text", &door_sys, {{20, "NG"}}, "", 45min, Emulation::Ascii},
      {"seven bits, even parity", &door_sys, {{20, "7E"}}, "", 45min, Emulation::Ascii},
      {"RIP shows ANSI too", &door_sys, {{20, "RIP"}}, "", 45min, Emulation::Rip},
      {"an unknown graphics mode",
       &door_sys,
       {{20, "ANSI"}},
       "F line 20 (graphics mode): \"ANSI\" is not a graphics mode (GR, RIP, NG or 7E)"},
      {"page length",
       &door_sys,
       {{21, "many"}},
       "F line 21 (page length): \"many\" is not a number"},
      {"no node", &door_sys, {{4, ""}}, "F line 4 (node number): \"\" is not a number"},
      {"twenty lines",
       &door_sys,
       {},
       "F line 21 (page length): missing: the file has 20 lines, "
       "a DOOR.SYS has 21"},
      // DORINFOx.DEF
      {"graphics 0 is plain text", &dorinfo, {{10, "0"}}, "", 45min, Emulation::Ascii},
      {"graphics 2, as some boards mean ANSI", &dorinfo, {{10, "2"}}, ""},
      {"graphics 4", &dorinfo, {{10, "4"}}, "F line 10 (graphics): \"4\" is out of range (0..3)"},
      {"a local caller", &dorinfo, {{4, "COM0"}, {5, "0 BAUD,N,8,1"}}, ""},
      {"a rate that is no number",
       &dorinfo,
       {{5, "FAST,N,8,1"}},
       "F line 5 (baud rate): \"FAST,N,8,1\" is not a number"},
      {"no line 13", &dorinfo, {}, ""},
      {"negative minutes",
       &dorinfo,
       {{12, "-5"}},
       "F line 12 (minutes left): \"-5\" is out of range (0 or more)"},
      {"eleven lines",
       &dorinfo,
       {},
       "F line 12 (minutes left): missing: the file has 11 lines, "
       "a DORINFOx.DEF has 12"},
      // CHAIN.TXT
      {"whole seconds", &chain, {{16, "600"}}, "", 10min},
      {"seconds with a point and nothing after", &chain, {{16, "600."}}, "", 10min},
      {"seconds in words",
       &chain,
       {{16, "ten minutes"}},
       "F line 16 (seconds left): \"ten minutes\" is not a number"},
      {"no ANSI", &chain, {{14, "0"}}, "", 45min, Emulation::Ascii},
      {"ANSI 2", &chain, {{14, "2"}}, "F line 14 (ANSI): \"2\" is out of range (0..1)"},
      {"a local caller", &chain, {{21, "KB"}, {22, "0"}}, ""},
      {"rows that are no number",
       &chain,
       {{10, "25 rows"}},
       "F line 10 (screen rows): \"25 rows\" is not a number"},
      {"twenty-two lines",
       &chain,
       {},
       "F line 23 (BBS name): missing: the file has 22 lines, "
       "a CHAIN.TXT has 23"},
  };
  for (const Case& c : cases) {
    std::string text = test::With_Lines(c.file->text, c.lines);
    // A case that names a short file takes the lines before the missing one.
    if (const auto missing = c.error.find("missing: the file has "); missing != std::string::npos) {
      // The searched phrase is 22 characters long, so the number starts right after it; stoi stops
      // at the blank that follows. "the file has 20 lines" gives 20.
      const int keep = std::stoi(c.error.substr(missing + 22));
      std::size_t at = 0;
      for (int line = 0; line < keep; ++line) at = text.find("\r\n", at) + 2;
      text.resize(at);
    }
    // The one shortened case that is still accepted, so it has no message to take a count from.
    // The last "-1" line is looked for from the end and cut off with whatever follows; the DORINFO
    // sample has to keep that line for this to work. The string_view makes this a comparison of
    // text, not of pointers.
    if (std::string_view(c.what) == "no line 13") text.resize(text.rfind("-1\r\n"));
    // "F" stands in for the path, so the expected messages do not depend on where a file lies. The
    // kind is passed apart from it, as "F" would tell nothing.
    const auto result = Parse_Drop_File(text, "F", Format_Of(*c.file));
    EXPECT_EQ(result.error, c.error) << c.what;
    // A result holds either a file or an error: with a message expected there must be no file, and
    // without one the file must be there to look into.
    ASSERT_EQ(result.file.has_value(), c.error.empty()) << c.what;
    if (!result.file) continue;
    EXPECT_EQ(result.file->time_left, c.time_left) << c.what;
    EXPECT_EQ(result.file->emulation, c.emulation) << c.what;
  }
}

// Where the door finds its caller for each kind of drop file, and with --stdio.
class DropFileConnection : public ::testing::Test {
 protected:
  // The process number and the test's name keep runs at the same time out of each other's folders.
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("vkc-drop-kind-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // Writes one drop file and asks for the door's setup from it, with an idle limit of 10 minutes.
  // The folder is emptied first, so a file from an earlier case cannot be the one found.
  std::optional<frontend::door::DoorSetup> Prepare(std::string_view name, std::string_view text,
                                                   bool standard_io, std::string& error) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / name, std::ios::binary) << text;
    return frontend::door::Prepare_Door((folder_ / name).string(), 10, error, standard_io);
  }
  std::filesystem::path folder_;
};

// Only comm type 2 with a handle above 0 makes the door look for a socket, and standard_io
// overrides even that: handle 987 is accepted with it and refused without it. That refusal needs
// descriptor 987 to be closed in the test process.
TEST_F(DropFileConnection, EveryKindButASocketsIsACallerOnStandardIo) {
  struct Case {
    const char* what;
    std::string_view name;
    std::string text;
    bool standard_io;
    std::string error;  // empty: the caller on standard input and output
  };
  const Case cases[] = {
      {"DOOR32.SYS, comm type 0", "door32.sys", std::string(test::Board_Door32.text), false, ""},
      {"comm type 2, handle -1", "DOOR32.SYS",
       test::With_Lines(test::Board_Door32.text, {{1, "2"}, {2, "-1"}}), false, ""},
      {"comm type 2, handle 0", "DOOR32.SYS",
       test::With_Lines(test::Board_Door32.text, {{1, "2"}, {2, "0"}}), false, ""},
      {"comm type 2 with a socket, and --stdio", "DOOR32.SYS",
       test::With_Lines(test::Board_Door32.text, {{1, "2"}, {2, "987"}}), true, ""},
      {"comm type 2 with a socket not there", "DOOR32.SYS",
       test::With_Lines(test::Board_Door32.text, {{1, "2"}, {2, "987"}}), false,
       "line 2 (comm handle): 987 is not an open socket of this process"},
      {"DOOR.SYS", "DOOR.SYS", std::string(test::Board_Door_Sys.text), false, ""},
      {"DORINFO3.DEF", "dorinfo3.def", std::string(test::Board_Dorinfo.text), false, ""},
      {"CHAIN.TXT", "CHAIN.TXT", std::string(test::Board_Chain.text), false, ""},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto setup = Prepare(c.name, c.text, c.standard_io, error);
    if (!c.error.empty()) {
      EXPECT_FALSE(setup) << c.what;
      // Only the end is compared, because the message starts with the path of the temporary
      // folder, which differs from run to run.
      EXPECT_TRUE(error.ends_with(c.error)) << c.what << ": " << error;
      continue;
    }
    ASSERT_TRUE(setup) << c.what << ": " << error;
    // Standard input and output are descriptors 0 and 1, and such a caller gets no telnet
    // treatment.
    EXPECT_EQ(setup->connection.in_fd, 0) << c.what;
    EXPECT_EQ(setup->connection.out_fd, 1) << c.what;
    EXPECT_FALSE(setup->connection.telnet) << c.what;
    EXPECT_EQ(setup->rules.time_left, 45min) << c.what;
  }
  // A folder holds one of them, found by its kind.
  std::string error;
  // Prepare leaves just this file behind, so the folder's path alone must lead to it. The setup
  // then names the file found, not the folder asked for.
  ASSERT_TRUE(Prepare("dorinfo3.def", test::Board_Dorinfo.text, false, error)) << error;
  const auto found = frontend::door::Prepare_Door(folder_.string(), 10, error);
  ASSERT_TRUE(found) << error;
  EXPECT_EQ(found->drop_name, (folder_ / "dorinfo3.def").string());
}

}  // namespace
