/*
 * Checks how a scroll position over a text answers keys, clicks and wheel notches, and how rows
 * are cut from the lines at that position. Act takes an event with two numbers, changes Top or
 * Left in place and returns whether either changed. Row_Text then reads the same Top, Left and
 * Columns to pick and pad one row. Positions count from 1. Top may run on until the last line
 * stands alone in the first row.
 */
#include "info/text_scroll.h"

#include <gtest/gtest.h>

#include <string>

#include "info/text_file.h"
#include "info/work_directory.h"

namespace {

using info::TextScroll;

// The page is fixed at 18 rows by 59 columns, and the expected values rest on it: Ctrl-PgDn on 100
// lines gives 100 - 18 + 1 = 83, End on 255 columns gives 255 - 59 + 1 = 197.
TextScroll Window(std::int32_t total, std::int32_t widest, std::int32_t top = 1,
                  std::int32_t left = 1) {
  TextScroll s;
  s.Top = top;
  s.Total = total;
  s.Left = left;
  s.Widest = widest;
  s.Rows = 18;
  s.Columns = 59;
  return s;
}

TEST(TextScroll, KeysAndClicksMoveByTheTable) {
  // For the track events 614 and 615, column is the place clicked, counted from 1, and row is the
  // track's length. Place 20 of 21 in 400000000 lines gives 380952380, though the product on the
  // way, 8000000000, exceeds 32 bits. The first place gives 1 and not 1000000 div 14.
  struct Case {
    const char* what;
    TextScroll before;
    std::uint16_t event;
    int column, row;
    std::int32_t top, left;
  } cases[] = {
      {"Up at the top", Window(100, 80), 328, 0, 0, 1, 1},
      {"Up", Window(100, 80, 7), 328, 0, 0, 6, 1},
      {"up arrow clicked", Window(100, 80, 7), 610, 0, 0, 6, 1},
      {"Down", Window(100, 80, 7), 336, 0, 0, 8, 1},
      {"Down puts the last line alone on top", Window(100, 80, 99), 611, 0, 0, 100, 1},
      {"Down no further", Window(100, 80, 100), 336, 0, 0, 100, 1},
      {"PgUp", Window(100, 80, 30), 329, 0, 0, 12, 1},
      {"PgUp stops at line 1", Window(100, 80, 10), 329, 0, 0, 1, 1},
      {"PgDn", Window(100, 80, 10), 337, 0, 0, 28, 1},
      {"PgDn with the last line in the window", Window(100, 80, 83), 337, 0, 0, 83, 1},
      {"PgDn with one line below", Window(100, 80, 82), 337, 0, 0, 100, 1},
      {"Ctrl-PgUp", Window(100, 80, 50), 388, 0, 0, 1, 1},
      {"Ctrl-PgDn", Window(100, 80, 50), 374, 0, 0, 83, 1},
      {"Ctrl-PgDn on a short text", Window(5, 80, 3), 374, 0, 0, 1, 1},
      {"Ctrl-PgDn on an empty text", Window(0, 0), 374, 0, 0, 1, 1},
      {"Left at the edge", Window(100, 80), 331, 0, 0, 1, 1},
      {"Left", Window(100, 80, 1, 5), 612, 0, 0, 1, 4},
      {"Right", Window(100, 80, 1, 5), 333, 0, 0, 1, 6},
      {"Right at the widest", Window(100, 80, 1, 80), 613, 0, 0, 1, 80},
      {"Right with no characters at all", Window(3, 0, 1, 300), 333, 0, 0, 1, 301},
      {"Home", Window(100, 80, 40, 33), 327, 0, 0, 40, 1},
      {"End on 255 columns", Window(100, 255, 40), 335, 0, 0, 40, 197},
      {"End when no line has characters", Window(100, 0), 335, 0, 0, 1, 197},
      {"End on a narrow text", Window(100, 40, 1, 2), 335, 0, 0, 1, 2},
      {"vertical track, first cell", Window(1000000, 80, 500), 614, 1, 14, 1, 1},
      {"vertical track, last cell", Window(1000000, 80), 614, 14, 14, 1000000, 1},
      {"vertical track, middle", Window(1000000, 80), 614, 7, 14, 500000, 1},
      {"vertical track, a long text", Window(400000000, 80), 614, 20, 21, 380952380, 1},
      {"vertical track, at least 1", Window(3, 80, 2), 614, 2, 14, 1, 1},
      {"horizontal track, last cell", Window(10, 255), 615, 56, 56, 1, 255},
      {"horizontal track, middle", Window(10, 255), 615, 28, 56, 1, 127},
      {"F5 is not a browse key", Window(100, 80, 9, 9), 319, 0, 0, 9, 9},
      {"wheel up", Window(100, 80, 7, 5), 526, 40, 12, 4, 5},
      {"wheel up stops at line 1", Window(100, 80, 3), 526, 0, 0, 1, 1},
      {"wheel up at the top", Window(100, 80), 526, 0, 0, 1, 1},
      {"wheel down", Window(100, 80, 7, 5), 527, 40, 12, 10, 5},
      {"wheel down puts the last line alone on top", Window(100, 80, 98), 527, 0, 0, 100, 1},
      {"wheel down no further", Window(100, 80, 100), 527, 0, 0, 100, 1},
  };
  // Taken by value because Act changes the position inside the case.
  for (Case c : cases) {
    const TextScroll before = c.before;
    const bool repaint = c.before.Act(c.event, c.column, c.row);
    EXPECT_EQ(c.before.Top, c.top) << c.what;
    EXPECT_EQ(c.before.Left, c.left) << c.what;
    // An event stopped by a limit must return false, so a key held at the edge causes no repaint.
    EXPECT_EQ(repaint, c.top != before.Top || c.left != before.Left) << c.what;
  }
}

TEST(TextScroll, FiveLinesBrowseAsAWhole) {
  TextScroll s = Window(5, 80);
  // Four of the ten Downs move Top from 1 to 5; the other six must leave it there.
  for (int i = 0; i < 10; ++i) s.Act(336, 0, 0);
  EXPECT_EQ(s.Top, 5);  // the last line alone in the first row
  EXPECT_FALSE(s.Act(337, 0, 0));
  EXPECT_EQ(s.Top, 5);
  EXPECT_TRUE(s.Act(388, 0, 0));
  EXPECT_EQ(s.Top, 1);
  EXPECT_FALSE(s.Act(337, 0, 0));  // all five lines are in the window
}

TEST(TextScroll, RowsShowTheirSliceOfTheLine) {
  test::WorkDirectory dir;
  // Three lines: ten characters, none, and a last one without a line end.
  dir.Write("rows", "0123456789\r\n\r\nabc");
  pc::Heap heap;
  info::TextList lines(heap);
  ASSERT_EQ(info::Load_Text_File("rows", lines), info::LoadStatus::All_Read);
  TextScroll s = Window(3, 10);
  s.Columns = 6;
  EXPECT_EQ(Row_Text(lines, s, 1), "012345");
  EXPECT_EQ(Row_Text(lines, s, 2), "      ");
  EXPECT_EQ(Row_Text(lines, s, 3), "abc   ");
  EXPECT_EQ(Row_Text(lines, s, 4), "      ");  // no line 4
  // Two characters are skipped, so "abc" keeps only its "c" and is padded to six.
  s.Left = 3;
  EXPECT_EQ(Row_Text(lines, s, 1), "234567");
  EXPECT_EQ(Row_Text(lines, s, 3), "c     ");
  s.Left = 4;
  EXPECT_EQ(Row_Text(lines, s, 3), "      ");  // shorter than Left
  s.Left = 1;
  s.Top = -1;
  EXPECT_EQ(Row_Text(lines, s, 1), "      ");  // line -1
  EXPECT_EQ(Row_Text(lines, s, 3), "012345");
}

}  // namespace
