// The mouse wheel in a real terminal: the xterm wheel reports tmux passes on scroll the news
// viewer three lines a notch, and back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace {

std::string News_Line(int n) {
  return "news line " + std::to_string(100 + n).substr(1);
}

TEST(WheelTmux, TheWheelScrollsTheNewsThreeLinesANotch) {
  if (!test::Have_Tmux()) GTEST_SKIP() << "tmux is not installed";
  const std::string program = test::Built_Program("vkcappgen");
  struct stat st {};
  if (::stat(program.c_str(), &st) != 0) GTEST_SKIP() << "no program at " << program;
  test::TempDir dir;
  std::string news;
  for (int n = 1; n <= 40; ++n) news += News_Line(n) + "\r\n";
  dir.Write("VKCNEWS.NOT", news);
  test::TmuxSession t(80, 25, program + " --text-dir " + test::Shell_Quote(dir.Path().string()));
  ASSERT_TRUE(t.Started()) << t.Failure();
  ASSERT_TRUE(t.Wait_For_Text("Slap Enter")) << t.Text();
  ASSERT_TRUE(t.Keys("M-n"));
  ASSERT_TRUE(t.Wait_For_Text("VKCNEWS.NOT")) << t.Text();
  // The window's first row of text is row 4; the reports name the cell the pointer is on.
  const auto top_line = [&](int n) {
    return t.Wait_For(
        [&](const std::string&) { return t.Line(3).find(News_Line(n)) != std::string::npos; });
  };
  ASSERT_TRUE(top_line(1)) << t.Text();
  ASSERT_TRUE(t.Keys("-l " + test::Shell_Quote("\x1b[<65;40;12M")));
  EXPECT_TRUE(top_line(4)) << t.Text();
  ASSERT_TRUE(t.Keys("-l " + test::Shell_Quote("\x1b[<65;40;12M\x1b[<65;40;12M")));
  EXPECT_TRUE(top_line(10)) << t.Text();
  ASSERT_TRUE(t.Keys("-l " + test::Shell_Quote("\x1b[<64;40;12M")));
  EXPECT_TRUE(top_line(7)) << t.Text();
}

}  // namespace
