/*
 * Checks the command-line options for running as a bulletin-board door: their defaults, the values
 * they store, the combinations refused and what the help shows. Each test passes a word list to
 * Parse_Command_Line and reads back the result, where run tells whether the program should start,
 * err and exit_code describe a refusal and out holds the help text.
 */
#include <gtest/gtest.h>

#include "frontend/options/options.h"

namespace {

using frontend::options::Parse_Command_Line;

TEST(DoorOptions, TheDropFileTheIdleTimeAndTheFolders) {
  const auto plain = Parse_Command_Line({"vkcappgen"});
  EXPECT_EQ(plain.options.door_file, "");
  EXPECT_EQ(plain.options.idle_minutes, 10);
  EXPECT_EQ(plain.options.upload_dir, ".");
  EXPECT_EQ(plain.options.text_dir, ".");

  // Values come both as the next word and after an equals sign, so one parse covers both forms.
  const auto door =
      Parse_Command_Line({"vkcappgen", "--door", "/bbs/node1/door32.sys", "--idle-minutes=3",
                          "--upload-dir", "/bbs/up", "--text-dir=/bbs/vkc"});
  ASSERT_TRUE(door.run) << door.err;
  EXPECT_EQ(door.options.door_file, "/bbs/node1/door32.sys");
  EXPECT_EQ(door.options.idle_minutes, 3);
  EXPECT_EQ(door.options.upload_dir, "/bbs/up");
  EXPECT_EQ(door.options.text_dir, "/bbs/vkc");
  // The folders serve the terminal too.
  EXPECT_EQ(Parse_Command_Line({"vkcappgen", "--upload-dir=up"}).options.upload_dir, "up");
}

TEST(DoorOptions, MistakesAreOneLineAndCodeTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string_view message;
  };
  // 0 and 1441 lie just outside the range, and 5m starts with a digit but is not wholly a number.
  // Those cases give --door as well, so that the value is at fault and not a missing door; a good
  // 5 without --door is refused. An empty value after the equals sign counts as none.
  const Case cases[] = {
      {{"vkcappgen", "--door"}, "option '--door' needs a value"},
      {{"vkcappgen", "--door="}, "option '--door' needs a value"},
      {{"vkcappgen", "--upload-dir"}, "option '--upload-dir' needs a value"},
      {{"vkcappgen", "--door", "d", "--idle-minutes", "0"},
       "--idle-minutes takes a number of minutes from 1 to 1440, not '0'"},
      {{"vkcappgen", "--door", "d", "--idle-minutes=1441"},
       "--idle-minutes takes a number of minutes from 1 to 1440, not '1441'"},
      {{"vkcappgen", "--door", "d", "--idle-minutes", "5m"},
       "--idle-minutes takes a number of minutes from 1 to 1440, not '5m'"},
      {{"vkcappgen", "--idle-minutes", "5"}, "--idle-minutes is for a door: give --door too"},
      {{"vkcappgen", "--drafts-dir", "/bbs/d"}, "--drafts-dir is for a door: give --door too"},
      {{"vkcappgen", "--door", "d", "--drafts-dir"}, "option '--drafts-dir' needs a value"},
  };
  for (const Case& c : cases) {
    const auto parsed = Parse_Command_Line(c.args);
    EXPECT_FALSE(parsed.run) << c.message;
    EXPECT_EQ(parsed.exit_code, 2) << c.message;
    EXPECT_EQ(parsed.err, "vkcappgen: " + std::string(c.message) + " (try --help)\n");
  }
}

// The drop file sample is matched as one block, so its eleven lines must keep their order and
// indent. The last loop steps from newline to newline, and end - at is a line's length without its
// newline.
TEST(DoorOptions, HelpShowsASysopBothCommandLinesAndADropFile) {
  const std::string help = Parse_Command_Line({"vkcappgen", "--help"}).out;
  for (std::string_view part :
       {"--door FILE", "--idle-minutes N", "--upload-dir DIR", "--text-dir DIR", "Ctrl-W for F10",
        "ZipZ~2-cod.vkc", "vkcappgen --door /bbs/node1/door32.sys --upload-dir /bbs/uploads\n",
        "vkcappgen --door /bbs/node2/DOOR32.SYS --upload-dir /bbs/up --text-dir /bbs/t\n",
        "  2\n  5\n  38400\n  The Board 1.0\n  17\n  Zip Zap\n  ZipZap\n  50\n  45\n  1\n  3\n"})
    EXPECT_NE(help.find(part), std::string::npos) << part;
  // The sysop's part fits an 80-column terminal.
  for (std::size_t at = help.find("Where files go"), end;
       (end = help.find('\n', at)) != std::string::npos; at = end + 1)
    EXPECT_LE(end - at, 79u) << help.substr(at, end - at);
}

}  // namespace
