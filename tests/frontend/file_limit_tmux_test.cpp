// A save that runs into the shell's file-size limit (ulimit -f) in a real terminal: the program
// is not killed by SIGXFSZ, it tells the applicant in its file error box, keeps the answers, and
// leaves nothing behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace {

TEST(FileLimitTmux, ASaveOverTheFileSizeLimitIsToldAndTheAnswersStay) {
  if (!test::Have_Tmux()) GTEST_SKIP() << "tmux is not installed";
  const std::string program = test::Built_Program("vkcappgen");
  struct stat st {};
  if (::stat(program.c_str(), &st) != 0) GTEST_SKIP() << "no program at " << program;
  test::TempDir dir;
  test::TmuxSession t(
      80, 25,
      "sh -c " + test::Shell_Quote("cd " + test::Shell_Quote(dir.Path().string()) +
                                   "; ulimit -f 0; " + program + "; echo ended=$?; sleep 60"));
  ASSERT_TRUE(t.Started()) << t.Failure();
  ASSERT_TRUE(t.Wait_For_Text("Slap Enter")) << t.Text();
  ASSERT_TRUE(t.Keys("Enter"));
  ASSERT_TRUE(t.Wait_For_Text("Handle")) << t.Text();
  ASSERT_TRUE(t.Keys("-l 'Zip Zap'"));
  ASSERT_TRUE(t.Wait_For_Text("Zip Zap")) << t.Text();
  ASSERT_TRUE(t.Keys("F10"));
  ASSERT_TRUE(t.Wait_For_Text("FILE ERROR")) << t.Text();
  EXPECT_EQ(t.Text().find("ended="), std::string::npos) << t.Text();
  ASSERT_TRUE(t.Keys("Enter"));
  ASSERT_TRUE(t.Wait_For([](const std::string& text) {
    return text.find("FILE ERROR") == std::string::npos &&
           text.find("Zip Zap") != std::string::npos;
  })) << t.Text();
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

}  // namespace
