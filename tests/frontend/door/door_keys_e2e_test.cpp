// A caller whose terminal sends no Alt and no F-key, on the program run as a door: control
// characters reach every command, and the first thing the caller reads says which.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "frontend/door/door_process.h"
#include "shell/door_keys.h"
#include "support/temp_dir.h"

namespace {

using test::DoorProcess;

// Whether any row of the screen shows `text`.
auto Showing(std::string text) {
  return [text](const vt::Screen& s) {
    for (int row = 0; row < 25; ++row)
      if (s.Row_Text(row).find(text) != std::string::npos) return true;
    return false;
  };
}
auto Gone(std::string text) {
  return [text](const vt::Screen& s) { return !Showing(text)(s); };
}

TEST(DoorKeysProgram, CtrlLettersOpenTheBoxesAndTheViewerSaveAFormAndEndTheDoor) {
  struct stat st {};
  if (::stat(test::Program_Path().c_str(), &st) != 0)
    GTEST_SKIP() << "no program at " << test::Program_Path();
  test::TempDir folder;
  folder.Write("VKCNEWS.NOT", "The news\r\n");
  folder.Write("VKCRULES.NOT", "The rules\r\n");
  const std::string dir = folder.Path().string();
  DoorProcess door(DoorProcess::Setup().Arg("--upload-dir").Arg(dir).Arg("--text-dir").Arg(dir));
  ASSERT_TRUE(door.Wait_For(DoorProcess::Menu_Up));
  // The line came before anything of the intro.
  const std::string bytes = door.Bytes();
  const std::size_t line = bytes.find(shell::Door_Keys_Line);
  ASSERT_NE(line, std::string::npos);
  EXPECT_LT(line, bytes.find("iNiTiALiZi"));

  const struct {
    const char* key;
    std::string shows;
    const char* closes;
  } boxes[] = {
      {"\x01", "About VaRKuLoN-GEN", "\r"},               // Ctrl-A
      {"\x06", "VKC VaRKuLoN APP GENERATOR HELP", "\r"},  // Ctrl-F
      {"\x0e", "VKCNEWS.NOT", "\x17"},                    // Ctrl-N, closed by Ctrl-W
      {"\x12", "VKCRULES.NOT", "\x17"},                   // Ctrl-R
  };
  for (const auto& box : boxes) {
    door.Send(box.key);
    ASSERT_TRUE(door.Wait_For(Showing(box.shows))) << box.shows;
    door.Send(box.closes);
    ASSERT_TRUE(door.Wait_For(Gone(box.shows))) << box.shows;
  }
  door.Send("\r");
  ASSERT_TRUE(door.Wait_For(Showing("Enter your handle right there")));
  door.Send("ZipZap\x06");  // Ctrl-F: the editor's help
  ASSERT_TRUE(door.Wait_For(Showing("VKC APP GENERATOR EDiTOR HELP")));
  door.Send("\r");
  ASSERT_TRUE(door.Wait_For(Gone("VKC APP GENERATOR EDiTOR HELP")));
  door.Send("\x17");  // Ctrl-W saves
  ASSERT_TRUE(door.Wait_For(DoorProcess::Menu_Up));
  EXPECT_EQ(folder.Read("ZipZ-cod.vkc").substr(0, 10), "ZipZap\r\n\r\n");
  door.Send("\x18");  // Ctrl-X
  EXPECT_EQ(door.Exit_Code(), 0);
  // The exit picture, and under it the line that names the file.
  const std::string saved = "vkcappgen: saved ZipZ-cod.vkc in " + dir;
  EXPECT_EQ(door.Screen().Row_Text(14).substr(0, saved.size()), saved);
  EXPECT_TRUE(door.Bytes().ends_with("\x1b[?25h" + saved + "\r\n"));
}

}  // namespace
