#include "info/text_viewer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "info/window_fixture.h"
#include "info/work_directory.h"
#include "pc/pc_keys.h"
#include "support/screen_match.h"

namespace {

namespace k = pc::keys;

struct TextViewerTest : test::WindowFixture {
  test::WorkDirectory dir;

  // Interior row r of the window at its first size, (10,3)-(70,22): 59 characters.
  std::string Row(int r, int x1 = 10, int y1 = 3, int columns = 59) const {
    return test::Text_At(m, x1 + 1, y1 + r, columns);
  }
  static std::string Padded(std::string s, std::size_t width = 59) {
    s.resize(width, ' ');
    return s;
  }
  void Expect_Screen_As_Before() const {
    EXPECT_EQ(Changed_Cells(), 0);
    EXPECT_EQ(m.video().Cursor_Col(), 4);
    EXPECT_EQ(m.video().Cursor_Row(), 2);
    EXPECT_EQ(m.video().Cursor_Start(), 6);
    EXPECT_EQ(m.video().Cursor_End(), 7);
  }
};

TEST_F(TextViewerTest, NothingShowsWithoutAFileToRead) {
  std::filesystem::create_directory("VKCRULES.NOT");
  // Nothing may wait for a key either: the script is empty, so a wait would throw.
  EXPECT_FALSE(rig.Run([&] { info::Show_News(services); }));
  EXPECT_FALSE(rig.Run([&] { info::Show_Rules(services); }));
  Expect_Screen_As_Before();
  EXPECT_EQ(m.heap().Mem_Avail(), pc::Heap::Default_Free_Bytes);
}

TEST_F(TextViewerTest, AnEmptyFileShowsItsTitledWindowUntilEsc) {
  dir.Write("VKCNEWS.NOT", "");
  script
      .Then([&] {
        EXPECT_EQ(Char(10, 3), 218);
        EXPECT_EQ(Char(70, 22), 217);
        // Centred in columns 15..65: 10 + 5 + (51 - 11) div 2.
        EXPECT_TRUE(test::Shows(m, 35, 3, "VKCNEWS.NOT", 11, 1));
        for (int r = 1; r <= 18; ++r) EXPECT_EQ(Row(r), Padded("")) << r;
        EXPECT_EQ(Attr(11, 4), 0x1F);
        EXPECT_FALSE(m.video().Cursor_Visible());
      })
      .Key(k::Esc);
  EXPECT_FALSE(rig.Run([&] { info::Show_News(services); }));
  Expect_Screen_As_Before();
  EXPECT_EQ(m.heap().Mem_Avail(), pc::Heap::Default_Free_Bytes);
}

TEST_F(TextViewerTest, FiveLinesScrollUntilTheLastIsOnTop) {
  dir.Write("VKCRULES.NOT", "line 1\r\nline 2\r\nline 3\r\nline 4\r\nline 5\r\n");
  script.Then([&] {
    EXPECT_EQ(Row(1), Padded("line 1"));
    EXPECT_EQ(Row(5), Padded("line 5"));
    EXPECT_EQ(Row(6), Padded(""));
  });
  script.Keys({k::Down, k::Down, k::Down, k::Down}).Then([&] {
    EXPECT_EQ(Row(1), Padded("line 5"));
    EXPECT_EQ(Row(2), Padded(""));
  });
  script.Keys({k::Down, k::PgDn}).Then([&] { EXPECT_EQ(Row(1), Padded("line 5")); });
  script.Key(k::Ctrl_PgUp).Then([&] { EXPECT_EQ(Row(1), Padded("line 1")); });
  script.Key(k::PgDn).Then([&] { EXPECT_EQ(Row(1), Padded("line 1")); });
  script.Key(k::F(10));
  EXPECT_FALSE(rig.Run([&] { info::Show_Rules(services); }));
  Expect_Screen_As_Before();
}

TEST_F(TextViewerTest, LongLinesKeep255CharactersAndEndShowsTheirTail) {
  std::string line;
  for (int i = 0; i < 300; ++i) line += static_cast<char>('A' + i % 26);
  dir.Write("VKCNEWS.NOT", line + "\r\nshort\r\n");
  script.Then([&] { EXPECT_EQ(Row(1), line.substr(0, 59)); });
  // Widest 255 and 59 columns: End puts column 197 first.
  script.Key(k::End).Then([&] {
    EXPECT_EQ(Row(1), line.substr(196, 59));
    EXPECT_EQ(Row(2), Padded(""));
  });
  script.Keys({k::Right, k::Right}).Then([&] { EXPECT_EQ(Row(1), Padded(line.substr(198, 57))); });
  script.Key(k::Home).Then([&] { EXPECT_EQ(Row(2), Padded("short")); });
  script.Key(k::Esc);
  EXPECT_FALSE(rig.Run([&] { info::Show_News(services); }));
}

TEST_F(TextViewerTest, ShowsEveryByteAsItsGlyphUpToCtrlZ) {
  dir.Write("vkcnews.not",
            "one\r\ntwo\nthree\r\n\t\xB0\x01\r\nfour\x1A"
            "five\r\n");
  script
      .Then([&] {
        EXPECT_EQ(Row(1), Padded("one"));
        EXPECT_EQ(Row(2), Padded("two\nthree"));  // the line feed as its glyph, ◙
        EXPECT_EQ(Char(14, 5), 10);
        EXPECT_EQ(Row(3), Padded("\t\xB0\x01"));
        EXPECT_EQ(Row(4), Padded("four"));
        EXPECT_EQ(Row(5), Padded(""));
        // Found ignoring case; titled with the name asked for.
        EXPECT_TRUE(test::Shows_Text(m, 35, 3, "VKCNEWS.NOT"));
      })
      .Key(k::Esc);
  EXPECT_FALSE(rig.Run([&] { info::Show_News(services); }));
}

TEST_F(TextViewerTest, AFileLongerThanTheMemoryShowsWhatFitted) {
  std::string text;
  char line[64];
  for (int i = 1; i <= 200; ++i) {
    std::snprintf(line, sizeof line, "line %03d %040d\r\n", i, 0);
    text += line;
  }
  dir.Write("VKCNEWS.NOT", text);
  m.heap().Set_Free(8000);
  int last_shown = 0;
  script.Key(k::Ctrl_PgDn).Then([&] {
    // The last line that fitted is at the bottom, and nothing is below it.
    last_shown = std::stoi(Row(18).substr(5, 3));
    EXPECT_GT(last_shown, 10);
    EXPECT_LT(last_shown, 200);
    EXPECT_EQ(Row(18).substr(0, 5), "line ");
  });
  script.Key(k::Down).Then([&] { EXPECT_EQ(Row(18), Padded("")); });
  script.Key(k::Esc);
  EXPECT_FALSE(rig.Run([&] { info::Show_News(services); }));
  Expect_Screen_As_Before();
  EXPECT_EQ(m.heap().Mem_Avail(), 8000u);
}

}  // namespace
