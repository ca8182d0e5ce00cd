// The group's side of the real program in a real terminal: an application typed and saved by
// the program, then --review of its folder (the list, Enter, Esc, Alt-X) and --export of it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace {

// Runs a shell command and collects its standard output until fread returns 0. A command that
// cannot be started gives an empty string, and the exit status from pclose is dropped, so only the
// checks on the text catch a failed export.
std::string Output_Of(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

TEST(ReviewTmux, AFileTheProgramSavedIsListedShownAndExported) {
  if (!test::Have_Tmux()) GTEST_SKIP() << "tmux is not installed";
  const std::string program = test::Built_Program("vkcappgen");
  struct stat st {};
  if (::stat(program.c_str(), &st) != 0) GTEST_SKIP() << "no program at " << program;
  test::TempDir dir;
  const std::string folder = test::Shell_Quote(dir.Path().string());
  {
    // The shell enters the temporary folder first, so the form saves its file where the review
    // looks later. The echo puts the exit status on the screen and the sleep keeps the terminal
    // open to read it. The folder is quoted for the inner shell, the whole script again for the
    // outer one.
    test::TmuxSession t(
        80, 25,
        "sh -c " + test::Shell_Quote("cd " + folder + "; " + program + "; echo rc=$?; sleep 60"));
    ASSERT_TRUE(t.Started()) << t.Failure();
    ASSERT_TRUE(t.Wait_For_Text("Slap Enter")) << t.Text();
    ASSERT_TRUE(t.Keys("Enter"));
    ASSERT_TRUE(t.Wait_For_Text("[F10] SAVE")) << t.Text();
    // With -l tmux sends the characters as they are and does not look for key names in them.
    ASSERT_TRUE(t.Keys("-l 'Zip Zap'"));
    ASSERT_TRUE(t.Keys("Tab"));
    ASSERT_TRUE(t.Keys("-l 'VKC, ZyNTH'"));
    ASSERT_TRUE(t.Wait_For_Text("VKC, ZyNTH")) << t.Text();
    ASSERT_TRUE(t.Keys("F10"));
    ASSERT_TRUE(t.Wait_For_Text("Slap Enter")) << t.Text();
    ASSERT_TRUE(t.Keys("M-x"));
    ASSERT_TRUE(t.Wait_For_Text("rc=0")) << t.Text();
  }
  test::TmuxSession t(
      80, 25,
      "sh -c " + test::Shell_Quote(program + " --review " + folder + "; echo rc=$?; sleep 60"));
  ASSERT_TRUE(t.Started()) << t.Failure();
  ASSERT_TRUE(t.Wait_For_Text("ZipZ-cod.vkc")) << t.Text();
  EXPECT_NE(t.Line(4).find("► CODER    Zip Zap"), std::string::npos) << t.Text();
  // Two of the thirteen fields were typed, the handle and the affiliations, hence 2/13.
  EXPECT_NE(t.Line(4).find(" 2/13   ZipZ-cod.vkc"), std::string::npos) << t.Text();
  EXPECT_NE(t.Line(23).find("1 file"), std::string::npos) << t.Text();
  ASSERT_TRUE(t.Keys("Enter"));
  ASSERT_TRUE(t.Wait_For_Text("Affiliations       VKC, ZyNTH")) << t.Text();
  EXPECT_NE(t.Line(7).find("Handle             Zip Zap"), std::string::npos) << t.Text();
  ASSERT_TRUE(t.Keys("Escape"));
  // The list must be back before Alt-X goes out: both keys start with the Esc byte, and sent too
  // close together they could be read as one sequence.
  ASSERT_TRUE(t.Wait_For([](const std::string& s) { return s.find("VKC, ZyNTH") == s.npos; }))
      << t.Text();
  ASSERT_TRUE(t.Keys("M-x"));
  ASSERT_TRUE(t.Wait_For_Text("rc=0")) << t.Text();
  EXPECT_NE(t.Text().find("555-0142"), std::string::npos) << "the exit picture: " << t.Text();

  const std::string csv = Output_Of(program + " --export " + folder);
  // The four names with their commas are 5 + 5 + 9 + 9 = 28 characters. On empty output substr
  // from 0 gives an empty string, so the check fails without an exception.
  EXPECT_EQ(csv.substr(0, 28), "file,kind,modified,problems,");
  EXPECT_NE(csv.find("\r\nZipZ-cod.vkc,CODER,"), std::string::npos) << csv;
  // The comma inside the affiliations is why that field must be quoted; the empty fields around
  // the two answers keep their places.
  EXPECT_NE(csv.find(",,Zip Zap,\"VKC, ZyNTH\",,"), std::string::npos) << csv;
  const std::string json = Output_Of(program + " --export " + folder + " --format json");
  EXPECT_NE(json.find("\"Affiliations\": \"VKC, ZyNTH\""), std::string::npos) << json;
}

// A sysop's door: the board hands the review a caller on standard input and output.
TEST(ReviewTmux, ADoorShowsTheReviewToItsCaller) {
  if (!test::Have_Tmux()) GTEST_SKIP() << "tmux is not installed";
  const std::string program = test::Built_Program("vkcappgen");
  struct stat st {};
  if (::stat(program.c_str(), &st) != 0) GTEST_SKIP() << "no program at " << program;
  test::TempDir dir;
  test::TempDir node;
  // One line where the form has thirteen: the file is still listed, as 1/13, with a ! before its
  // name.
  dir.Write("ZipZ-cod.vkc", "Zip Zap\r\n");
  node.Write("DOOR32.SYS",
             "0\r\n0\r\n38400\r\nThe Board\r\n1\r\nSys Op\r\nSysop\r\n255\r\n60\r\n1\r\n1\r\n");
  test::TmuxSession t(
      80, 25,
      "sh -c " + test::Shell_Quote(program + " --door " +
                                   test::Shell_Quote((node.Path() / "DOOR32.SYS").string()) +
                                   " --review " + test::Shell_Quote(dir.Path().string()) +
                                   "; echo rc=$?; sleep 60"));
  ASSERT_TRUE(t.Started()) << t.Failure();
  ASSERT_TRUE(t.Wait_For_Text("ZipZ-cod.vkc")) << t.Text();
  EXPECT_NE(t.Line(4).find("CODER    Zip Zap"), std::string::npos) << t.Text();
  EXPECT_NE(t.Line(4).find("1/13 ! ZipZ-cod.vkc"), std::string::npos) << t.Text();
  ASSERT_TRUE(t.Keys("Enter"));
  ASSERT_TRUE(t.Wait_For_Text("Fields answered    1 of 13")) << t.Text();
  // C-NPage is tmux's name for Ctrl-PgDn, which here brings the line-count message into view.
  ASSERT_TRUE(t.Keys("C-NPage"));
  ASSERT_TRUE(t.Wait_For_Text("1 line, the form has 13")) << t.Text();
  ASSERT_TRUE(t.Keys("Escape"));
  ASSERT_TRUE(t.Wait_For([](const std::string& s) { return s.find("1 line,") == s.npos; }))
      << t.Text();
  // A BBS terminal's Alt-X: Esc, then the letter.
  ASSERT_TRUE(t.Keys("Escape x"));
  ASSERT_TRUE(t.Wait_For_Text("rc=0")) << t.Text();
}

}  // namespace
