// The end of a run that saved applications, in a real terminal: below the exit picture, on the
// normal screen, one line names each file saved and its folder. (A run that saved nothing leaves
// the prompt right there: the exit picture test in tmux_e2e_test.cpp sees it on row 15.)
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace {

TEST(SavedFilesTmux, EachFileSavedIsNamedBelowTheExitPicture) {
  if (!test::Have_Tmux()) GTEST_SKIP() << "tmux is not installed";
  const std::string program = test::Built_Program("vkcappgen");
  struct stat st {};
  if (::stat(program.c_str(), &st) != 0) GTEST_SKIP() << "no program at " << program;
  test::TempDir dir;
  test::TmuxSession t(80, 25,
                      "sh -c " + test::Shell_Quote("cd " + test::Shell_Quote(dir.Path().string()) +
                                                   "; " + program + "; echo rc=$?; sleep 60"));
  ASSERT_TRUE(t.Started()) << t.Failure();
  ASSERT_TRUE(t.Wait_For_Text("Slap Enter")) << t.Text();
  // A CODER and a COURiER application, the first saved twice.
  for (const char* topic : {"Enter", "Down Enter", "Up Enter"}) {
    ASSERT_TRUE(t.Keys(topic));
    ASSERT_TRUE(t.Wait_For_Text("[F10] SAVE")) << t.Text();
    ASSERT_TRUE(t.Keys("-l 'Zip Zap'"));
    ASSERT_TRUE(t.Wait_For_Text("Zip Zap")) << t.Text();
    ASSERT_TRUE(t.Keys("F10"));
    ASSERT_TRUE(t.Wait_For_Text("Slap Enter")) << t.Text();
  }
  ASSERT_TRUE(t.Keys("M-x"));
  ASSERT_TRUE(t.Wait_For_Text("rc=0")) << t.Text();
  const std::string folder = std::filesystem::canonical(dir.Path()).string();
  EXPECT_NE(t.Line(1).find("VaRKuLoN KoLLeXiUM"), std::string::npos) << t.Text();
  EXPECT_NE(t.Line(11).find("555-0142"), std::string::npos) << t.Text();
  EXPECT_EQ(t.Line(13), "");
  EXPECT_EQ(t.Line(14), "vkcappgen: saved ZipZ-cod.vkc in " + folder) << t.Text();
  EXPECT_EQ(t.Line(15), "vkcappgen: saved ZipZ-cou.vkc in " + folder) << t.Text();
  EXPECT_EQ(t.Line(16), "rc=0") << t.Text();
  EXPECT_EQ(t.Flags("#{alternate_on}"), "0");
}

}  // namespace
