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
  // A pipe of that name is never opened: nobody writes to it, so that would hang.
  ASSERT_EQ(mkfifo("vkcnews.not", 0600), 0);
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
        // The bars, without a slider on either.
        EXPECT_EQ(Char(70, 4), 24);
        for (int y = 5; y <= 20; ++y) EXPECT_EQ(Char(70, y), 176) << y;
        for (int x = 12; x <= 68; ++x) EXPECT_EQ(Char(x, 22), 176) << x;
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
  m.heap().Set_Free(16000);
  script.Key(k::Ctrl_PgDn).Then([&] {
    // The lines that fitted, in order, down to the bottom row; the line that was being added
    // when memory ran out may show there as an empty one.
    const int last = Row(18) == Padded("") ? 17 : 18;
    const int shown = std::stoi(Row(last).substr(5, 3));
    EXPECT_GT(shown, 10);
    EXPECT_LT(shown, 200);
    for (int r = 1; r <= last; ++r) EXPECT_EQ(std::stoi(Row(r).substr(5, 3)), shown - last + r);
  });
  script.Key(k::Down).Then([&] { EXPECT_EQ(Row(18), Padded("")); });
  script.Key(k::Esc);
  EXPECT_FALSE(rig.Run([&] { info::Show_News(services); }));
  Expect_Screen_As_Before();
  EXPECT_EQ(m.heap().Mem_Avail(), 16000u);
}

// Thirty lines "line NN" followed by letters, 100 characters each.
std::string Thirty_Lines() {
  std::string text;
  for (int i = 1; i <= 30; ++i) {
    std::string line = "line " + std::to_string(100 + i).substr(1) + " ";
    while (line.size() < 100) line += static_cast<char>('a' + line.size() % 26);
    text += line + "\r\n";
  }
  return text;
}

std::string Line_Of_Thirty(int n) {
  const std::string text = Thirty_Lines();
  return text.substr(static_cast<std::size_t>(n - 1) * 102, 100);
}

TEST_F(TextViewerTest, ScrollBarsShowWhereTheWindowStandsAndAnswerClicks) {
  dir.Write("VKCNEWS.NOT", Thirty_Lines());
  // Apart by more than a double click's time: a second click within it is a double click,
  // which the bars do not take.
  const auto click = [&](int x, int y) {
    script.Pause_Ms(400).Mouse_To(x, y).Click(pc::MouseButton::Left);
  };
  const auto slider_row = [&] {
    int found = 0;
    for (int y = 5; y <= 20; ++y)
      if (Char(70, y) == 8) found = found ? -1 : y;
    return found;
  };
  const auto slider_column = [&] {
    int found = 0;
    for (int x = 12; x <= 68; ++x)
      if (Char(x, 22) == 8) found = found ? -1 : x;
    return found;
  };
  script.Then([&] {
    EXPECT_EQ(Char(70, 4), 24);
    EXPECT_EQ(Char(70, 21), 25);
    EXPECT_EQ(Char(11, 22), 27);
    EXPECT_EQ(Char(69, 22), 26);
    EXPECT_EQ(Char(70, 12), 176);
    EXPECT_EQ(Attr(70, 12), 0x19);
    EXPECT_EQ(slider_row(), 5);
    EXPECT_EQ(slider_column(), 12);
  });
  click(70, 21);  // the down arrow
  click(70, 21);
  script.Then([&] { EXPECT_EQ(Row(1), Line_Of_Thirty(3).substr(0, 59)); });
  click(70, 4);  // the up arrow
  script.Then([&] { EXPECT_EQ(Row(1), Line_Of_Thirty(2).substr(0, 59)); });
  click(70, 20);  // the track's last cell: the last line on top
  script.Then([&] {
    EXPECT_EQ(Row(1), Line_Of_Thirty(30).substr(0, 59));
    EXPECT_EQ(Row(2), Padded(""));
    EXPECT_EQ(slider_row(), 20);
  });
  click(70, 12);  // cell 8 of 16: line 30 * 8 div 16
  script.Then([&] { EXPECT_EQ(Row(1), Line_Of_Thirty(15).substr(0, 59)); });
  click(70, 5);
  script.Then([&] { EXPECT_EQ(Row(1), Line_Of_Thirty(1).substr(0, 59)); });
  click(69, 22);  // the right arrow
  script.Then([&] { EXPECT_EQ(Row(1), Line_Of_Thirty(1).substr(1, 59)); });
  click(11, 22);  // the left arrow
  script.Then([&] { EXPECT_EQ(Row(1), Line_Of_Thirty(1).substr(0, 59)); });
  click(68, 22);  // the horizontal track's last cell: Left is the widest, 100
  script.Then([&] {
    EXPECT_EQ(Row(1), Padded(Line_Of_Thirty(1).substr(99)));
    EXPECT_EQ(slider_column(), 68);
  });
  click(13, 3);  // the close icon
  EXPECT_FALSE(rig.Run([&] { info::Show_News(services); }));
  Expect_Screen_As_Before();
  EXPECT_EQ(m.heap().Mem_Avail(), pc::Heap::Default_Free_Bytes);
}

// A notch of the wheel scrolls three lines, within the limits of the arrow keys, wherever the
// pointer is; the bar's slider follows.
TEST_F(TextViewerTest, TheWheelScrollsThreeLinesANotch) {
  dir.Write("VKCNEWS.NOT", Thirty_Lines());
  const auto top_is = [&](int line) {
    return [&, line] {
      EXPECT_EQ(Row(1), Line_Of_Thirty(line).substr(0, 59));
      EXPECT_EQ(Row(18), line + 17 <= 30 ? Line_Of_Thirty(line + 17).substr(0, 59) : Padded(""));
    };
  };
  script.Wheel(1).Then(top_is(4));
  script.Wheel(3).Then(top_is(13)).Then([&] {
    EXPECT_NE(Char(70, 5), 8);  // the slider has left the track's first cell
    int slider = 0;
    for (int y = 6; y <= 19; ++y) slider += Char(70, y) == 8 ? 1 : 0;
    EXPECT_EQ(slider, 1);
  });
  script.Mouse_To(3, 24).Wheel(-2).Then(top_is(7));
  script.Wheel(-5).Then(top_is(1));
  script.Wheel(10).Then(top_is(30));  // the last line alone on top, as Down leaves it
  script.Wheel(1).Then(top_is(30)).Key(k::Up).Then(top_is(29));
  script.Key(k::Esc);
  EXPECT_FALSE(rig.Run([&] { info::Show_News(services); }));
  Expect_Screen_As_Before();
}

TEST_F(TextViewerTest, ZoomResizeAndMoveRepaintTheLines) {
  dir.Write("VKCNEWS.NOT", Thirty_Lines());
  script.Key(k::F(5)).Then([&] {
    EXPECT_EQ(Char(1, 1), 218);
    EXPECT_EQ(Char(80, 23), 217);
    EXPECT_EQ(Char(77, 1), 18);  // the unzoom mark
    EXPECT_EQ(Row(1, 1, 1, 78), Line_Of_Thirty(1).substr(0, 78));
    EXPECT_EQ(Row(21, 1, 1, 78), Line_Of_Thirty(21).substr(0, 78));
    // Rows 24 and 25 are never covered.
    for (int x = 1; x <= 80; ++x) ASSERT_EQ(Char(x, 25), Backdrop_Char(x, 25));
  });
  script.Key(k::Ctrl_PgDn).Then([&] {
    EXPECT_EQ(Row(21, 1, 1, 78), Line_Of_Thirty(30).substr(0, 78));
  });
  script.Keys({k::Ctrl_PgUp, k::F(5)}).Then([&] {
    EXPECT_EQ(Char(10, 3), 218);
    EXPECT_EQ(Char(70, 22), 217);
    EXPECT_EQ(Row(18), Line_Of_Thirty(18).substr(0, 59));
    EXPECT_EQ(Char(1, 1), Backdrop_Char(1, 1));
  });
  // Alt-F5 and the arrows pull the bottom right corner in to (60,17): 49 columns, 13 rows.
  script.Key(k::Alt_F(5));
  for (int i = 0; i < 10; ++i) script.Key(k::Left);
  for (int i = 0; i < 5; ++i) script.Key(k::Up);
  script.Key(k::Enter).Then([&] {
    EXPECT_EQ(Char(60, 17), 217);
    EXPECT_EQ(Row(13, 10, 3, 49), Line_Of_Thirty(13).substr(0, 49));
  });
  script.Key(k::Ctrl_PgDn).Then([&] {
    EXPECT_EQ(Row(13, 10, 3, 49), Line_Of_Thirty(30).substr(0, 49));
  });
  // Ctrl-F5 and Right move it one column; the lines come along.
  script.Keys({k::Ctrl_F(5), k::Right, k::Enter}).Then([&] {
    EXPECT_EQ(Char(11, 3), 218);
    EXPECT_EQ(Row(13, 11, 3, 49), Line_Of_Thirty(30).substr(0, 49));
  });
  script.Key(k::Esc);
  EXPECT_FALSE(rig.Run([&] { info::Show_News(services); }));
  Expect_Screen_As_Before();
  EXPECT_EQ(m.heap().Mem_Avail(), pc::Heap::Default_Free_Bytes);
}

}  // namespace
