// The command line of the group's side: --review and --export with --format, and what does not
// go together.
#include <gtest/gtest.h>

#include "frontend/options/options.h"

namespace {

using frontend::options::Parse_Command_Line;

TEST(ReviewOptions, ReviewAndExportTakeAFolderAndFormatChoosesCsvOrJson) {
  const auto review = Parse_Command_Line({"vkcappgen", "--review", "/up", "--window"});
  ASSERT_TRUE(review.run);
  EXPECT_EQ(review.options.review_dir, "/up");
  EXPECT_TRUE(review.options.window);
  // A door run may show the review screens too; --export is the one that refuses --door.
  const auto door = Parse_Command_Line({"vkcappgen", "--door", "d.sys", "--review", "up"});
  ASSERT_TRUE(door.run) << door.err;
  EXPECT_EQ(door.options.review_dir, "up");
  const auto csv = Parse_Command_Line({"vkcappgen", "--export", "up"});
  ASSERT_TRUE(csv.run);
  EXPECT_EQ(csv.options.export_dir, "up");
  EXPECT_FALSE(csv.options.export_json);
  // The format comes before the option it belongs to, so whether the two go together can be judged
  // only after the whole line is read. It also uses the form with an equals sign, where the others
  // give the value as the next argument. Without --format the export is CSV, as the case above
  // shows.
  const auto json = Parse_Command_Line({"vkcappgen", "--format=json", "--export", "up"});
  ASSERT_TRUE(json.run);
  EXPECT_TRUE(json.options.export_json);
  EXPECT_NE(Parse_Command_Line({"vkcappgen", "--help"}).out.find("--export DIR"),
            std::string::npos);
}

TEST(ReviewOptions, MistakesAreOneLineAndExitCode2) {
  // The error is kept without the program's name and the hint at --help, which are the same for
  // each case and added in the comparison. An empty value, as in "--export=", counts as a missing
  // one.
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } const cases[] = {
      {{"vkcappgen", "--format", "xml", "--export", "up"}, "--format takes csv or json, not 'xml'"},
      {{"vkcappgen", "--format", "csv"}, "--format is for --export: give --export too"},
      {{"vkcappgen", "--export", "up", "--window"},
       "--export writes to standard output: it takes no --review, --window or --door"},
      {{"vkcappgen", "--export", "up", "--review", "up"},
       "--export writes to standard output: it takes no --review, --window or --door"},
      {{"vkcappgen", "--review"}, "option '--review' needs a value"},
      {{"vkcappgen", "--export="}, "option '--export' needs a value"},
  };
  for (const Case& c : cases) {
    const auto parsed = Parse_Command_Line(c.args);
    // Nothing may be run after a mistake, and the exit code tells a script so.
    EXPECT_FALSE(parsed.run) << c.error;
    EXPECT_EQ(parsed.exit_code, 2);
    EXPECT_EQ(parsed.err, "vkcappgen: " + c.error + " (try --help)\n");
  }
}

}  // namespace
