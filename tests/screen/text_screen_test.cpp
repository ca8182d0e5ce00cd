/*
 * Checks the text-mode drawing layer by reading back the cells and cursor of a simulated video
 * page. TextScreen does the basic work of cells, frames and cursor shapes; Windows, Prompt_Line
 * and Console are built on it and are tested through the same screen. Places count from 1, with
 * the column before the row. Several tests copy the whole page first and compare it at the end,
 * which shows that what was covered came back.
 */
#include "screen/text_screen.h"

#include <gtest/gtest.h>

#include "pc/pc_keys.h"
#include "screen/console.h"
#include "screen/prompt.h"
#include "screen/windows.h"
#include "support/rig.h"
#include "support/screen_match.h"
#include "text/cp437.h"

namespace {

using test::Shows;
using test::Shows_Text;

// The short name m refers to the rig's own machine, so what the screen draws is what the checks
// read.
struct TextScreenTest : testing::Test {
  test::Rig rig;
  pc::Machine& m = rig.machine;
  screen::TextScreen screen{m};
};

TEST_F(TextScreenTest, TextStopsAtTheRightEdgeAndNeverMovesTheCursor) {
  screen.Move_Cursor(5, 5);
  screen.Put_Text(75, 3, 14, 4, "0123456789");
  EXPECT_TRUE(Shows(m, 75, 3, "01234", 14, 4));
  EXPECT_TRUE(Shows_Text(m, 1, 4, " "));  // nothing wrapped onto the next row
  EXPECT_EQ(screen.Read_Cursor().x, 5);
  EXPECT_EQ(screen.Read_Cursor().y, 5);
  screen.Put_Text(1, 26, 15, 1, "off the page");  // ignored, not a crash
  // From column 1 there is room for 80 of the 100 characters; the rest are cut.
  screen.Put_Text(1, 2, 15, 1, std::string(100, 'x'));
  EXPECT_TRUE(Shows_Text(m, 1, 2, std::string(80, 'x')));
}

TEST_F(TextScreenTest, CentredTextStartsAtHalfTheSpareRoom) {
  // The 38 spare columns are added to X1, so the text starts at column 39.
  screen.Put_Centred(1, 80, 1, 7, 0, "abcd");  // (80 - 4) div 2 = 38
  EXPECT_TRUE(Shows_Text(m, 39, 1, "abcd"));
  // Fifteen characters do not fit the eleven columns 10 to 20; the text keeps its start and runs
  // on to column 24.
  screen.Put_Centred(10, 20, 2, 7, 0, "abcdefghijklmno");  // too long: from X1
  EXPECT_TRUE(Shows_Text(m, 10, 2, "abcdefghijklmno"));
}

TEST_F(TextScreenTest, FramesUseTheirStylesCharacters) {
  struct Case {
    std::uint8_t style;
    const char* top;
    const char* side;
    const char* bottom;
  } cases[] = {
      {0, "    ", " ", "    "}, {1, "┌──┐", "│", "└──┘"}, {2, "╔══╗", "║", "╚══╝"},
      {3, "╓──╖", "║", "╙──╜"}, {4, "╒══╕", "│", "╘══╛"},
  };
  for (const Case& c : cases) {
    screen.Fill_Frame(1, 1, 4, 3, 12, 1, c.style);
    // The page holds CP437 bytes; turned into UTF-8 they can be compared with the line characters
    // in the table.
    const std::string top = text::Cp437_To_Utf8(test::Text_At(m, 1, 1, 4));
    EXPECT_EQ(top, c.top) << int(c.style);
    EXPECT_EQ(text::Cp437_To_Utf8(test::Text_At(m, 1, 2, 1)), c.side);
    EXPECT_EQ(text::Cp437_To_Utf8(test::Text_At(m, 1, 3, 4)), c.bottom);
  }
  // A style beyond the table is used as the character itself: 219 is DBh, the full block.
  screen.Draw_Frame(1, 1, 3, 3, 7, 0, 219);
  EXPECT_TRUE(Shows_Text(m, 1, 1, "\xDB\xDB\xDB"));
  EXPECT_EQ(test::Attr_At(m, 2, 2), screen::Attribute(12, 1));  // the inside is left alone
}

TEST_F(TextScreenTest, CursorShapesAndHiding) {
  screen.Cursor_Underline();
  EXPECT_EQ(m.video().Cursor_Start(), 6);
  EXPECT_TRUE(m.video().Cursor_Visible());
  screen.Cursor_Hidden();
  EXPECT_FALSE(m.video().Cursor_Visible());
  EXPECT_EQ(screen.Read_Cursor().top, 0);
  EXPECT_EQ(screen.Read_Cursor().bottom, 0);
  screen.Cursor_Block();
  EXPECT_EQ(screen.Read_Cursor().top, 0);
  EXPECT_EQ(screen.Read_Cursor().bottom, 7);
  EXPECT_TRUE(m.video().Cursor_Visible());
  // Hidden with its lines kept; a window puts the hidden cursor back as it was.
  screen.Set_Cursor_Lines(6, 7, /*hidden=*/true);
  EXPECT_FALSE(m.video().Cursor_Visible());
  EXPECT_EQ(m.video().Cursor_Start(), 0x26);
  EXPECT_EQ(m.video().Cursor_End(), 7);
  screen::Windows windows(screen, m.heap());
  ASSERT_TRUE(windows.Open_Window(1, 1, 5, 5, 7, 1, 1));
  // Changing the cursor while the window is open proves that closing restores the saved shape and
  // does not just leave the current one.
  screen.Cursor_Block();
  windows.Close_Window();
  EXPECT_EQ(m.video().Cursor_Start(), 0x26);
  EXPECT_EQ(m.video().Cursor_End(), 7);
}

TEST_F(TextScreenTest, AdapterCheck) {
  for (auto [adapter, expected] :
       {std::pair{pc::Adapter::Vga, true}, {pc::Adapter::Ega, true}, {pc::Adapter::None, false}}) {
    // The adapter changes after the screen was built, so the answer must be worked out at each
    // call and not kept from the start.
    m.video().Set_Adapter(adapter);
    EXPECT_EQ(screen.Has_EGA_VGA(), expected);
  }
}

TEST_F(TextScreenTest, WindowsNestAndRestoreCellsAndCursor) {
  screen::Windows windows(screen, m.heap());
  screen.Put_Text(1, 1, 7, 0, std::string(80, 'a'));
  screen.Put_Text(1, 6, 7, 0, std::string(80, 'b'));
  screen.Move_Cursor(3, 3);
  screen.Cursor_Underline();
  const auto before = m.video().Text_Page();
  const auto free_before = m.heap().Mem_Avail();

  ASSERT_TRUE(windows.Open_Window(10, 2, 20, 5, 15, 1, 7));  // double frame with a shadow
  EXPECT_TRUE(Shows_Text(m, 10, 2, "╔═════════╗"_cp437));
  // The shadow: one column left from the second row down, and the row below.
  for (int y = 3; y <= 6; ++y) EXPECT_TRUE(Shows(m, 9, y, "\xDB", 8, 0)) << y;
  // The shadow's bottom row is as wide as the window, 11 cells, but shifted left to columns 9 to
  // 19, so column 20 keeps its b. The save area must therefore reach one column and one row beyond
  // the frame.
  EXPECT_TRUE(Shows(m, 9, 6, std::string(11, '\xDB'), 8, 0));
  EXPECT_TRUE(Shows_Text(m, 20, 6, "b"));
  EXPECT_LT(m.heap().Mem_Avail(), free_before);

  screen.Cursor_Hidden();
  // Nine more windows make ten, the most that can be open. They overlap, so closing must go from
  // the newest to the oldest, or cells saved from a lower window would end up on the page.
  for (int i = 1; i < 10; ++i) ASSERT_TRUE(windows.Open_Window(i, i, i + 5, i + 3, 7, 1, 1));
  EXPECT_FALSE(windows.Open_Window(30, 10, 40, 12, 7, 1, 1));  // an eleventh does not open
  // Ten closes for ten windows: the refused one left nothing to close, and the heap must end
  // exactly where it began.
  for (int i = 0; i < 10; ++i) windows.Close_Window();

  EXPECT_EQ(m.video().Text_Page(), before);
  EXPECT_EQ(screen.Read_Cursor().x, 3);
  EXPECT_EQ(screen.Read_Cursor().y, 3);
  EXPECT_EQ(screen.Read_Cursor().top, 6);
  EXPECT_TRUE(m.video().Cursor_Visible());
  EXPECT_EQ(m.heap().Mem_Avail(), free_before);
}

TEST_F(TextScreenTest, WindowWithoutMemoryForItsSaveAreaIsNotDrawn) {
  screen::Windows windows(screen, m.heap());
  // A 10 by 10 window needs 200 bytes for its characters and attributes, far more than the 10
  // left. The refusal must come before any drawing, since nothing could restore the page.
  m.heap().Set_Free(10);
  const auto before = m.video().Text_Page();
  EXPECT_FALSE(windows.Open_Window(1, 1, 10, 10, 7, 1, 1));
  EXPECT_EQ(m.video().Text_Page(), before);
}

TEST_F(TextScreenTest, PromptLineShowsReadsAndRestores) {
  screen::KeyReader keys(screen, m);
  screen.Put_Text(1, 24, 7, 0, std::string(80, '.'));
  const auto before = m.video().Text_Page();
  // The Then step runs while Prompt_Line waits for its key, the only moment when the prompt is on
  // the screen.
  rig.script.Then([&] { EXPECT_TRUE(Shows(m, 1, 24, "Sure? ", 15, 0)); }).Type("y");
  EXPECT_EQ(screen::Prompt_Line(screen, keys, 1, 24, 15, 0, "Sure? "), 'y');
  EXPECT_EQ(m.video().Text_Page(), before);
}

TEST_F(TextScreenTest, ConsoleWritesInTheAttributeFoundUnderTheCursor) {
  // The cell must be coloured before the console is built, because the console takes its attribute
  // from there.
  screen.Put_Cell(1, 1, 'x', 0x9E);  // blinking yellow on blue
  screen::Console console(screen);
  EXPECT_EQ(console.Text_Attr(), 0x1E);  // blink bit cleared
  console.Clr_Scr();
  EXPECT_TRUE(Shows(m, 1, 1, std::string(80, ' '), 14, 1));
  console.Goto_XY(1, 7);
  // Only the foreground changes; the blue background taken from the first cell stays.
  console.Text_Color(8);
  console.Write("iNiT");
  console.Text_Color(11);
  console.Write("N");
  EXPECT_TRUE(Shows(m, 1, 7, "iNiT", 8, 1));
  EXPECT_TRUE(Shows(m, 5, 7, "N", 11, 1));
  EXPECT_EQ(screen.Read_Cursor().x, 6);
  console.Write_Line("!");
  EXPECT_EQ(screen.Read_Cursor().x, 1);
  EXPECT_EQ(screen.Read_Cursor().y, 8);
}

TEST_F(TextScreenTest, ConsoleWrapsAndScrollsAtTheBottom) {
  screen::Console console(screen);
  console.Goto_XY(1, 1);
  console.Write("top");
  console.Goto_XY(79, 25);
  console.Write("abc");  // a, b on row 25; c wraps onto a new bottom row
  EXPECT_TRUE(Shows_Text(m, 79, 24, "ab"));
  EXPECT_TRUE(Shows_Text(m, 1, 25, "c "));
  // The scroll that made room for c pushed row 1 off the page.
  EXPECT_FALSE(Shows_Text(m, 1, 1, "top"));
  EXPECT_EQ(screen.Read_Cursor().x, 2);
  EXPECT_EQ(screen.Read_Cursor().y, 25);
}

TEST_F(TextScreenTest, ConsoleOutputAreaMakesPlacesRelativeAndKeepsTextInside) {
  screen.Clear_Area(1, 1, 80, 25, 7, 0);
  screen.Put_Text(1, 1, 7, 0, std::string(80, '.'));
  screen::Console console(screen);
  console.Set_Output_Area(11, 6, 15, 8);  // five columns, three rows
  EXPECT_EQ(console.Output_Area(), (screen::OutputArea{11, 6, 15, 8}));
  // Places are relative to the area's corner: column 11 + 2 - 1 = 12, row 6 + 3 - 1 = 8.
  console.Goto_XY(2, 3);
  EXPECT_EQ(screen.Read_Cursor().x, 12);
  EXPECT_EQ(screen.Read_Cursor().y, 8);
  EXPECT_EQ(console.Where_X(), 2);
  EXPECT_EQ(console.Where_Y(), 3);
  console.Goto_XY(6, 1);  // outside the area: ignored
  EXPECT_EQ(console.Where_X(), 2);
  console.Goto_XY(1, 1);
  console.Write_Line("one");
  console.Write_Line("two");
  // The word starts on the area's last row. "three" fills its five columns, then "four" needs a
  // new row, so "one" scrolls out and "two" moves up to row 6.
  console.Write("threefour");  // wraps at column 15 and scrolls the area up by one row
  EXPECT_TRUE(Shows_Text(m, 11, 6, "two  "));
  EXPECT_TRUE(Shows_Text(m, 11, 7, "three"));
  EXPECT_TRUE(Shows_Text(m, 11, 8, "four "));
  EXPECT_TRUE(Shows_Text(m, 10, 7, " three "));  // nothing written beside the area
  EXPECT_EQ(test::Row_Text(m, 1), std::string(80, '.'));
  console.Clr_Scr();
  EXPECT_TRUE(Shows_Text(m, 11, 6, "     "));
  EXPECT_EQ(screen.Read_Cursor().x, 11);
  EXPECT_EQ(screen.Read_Cursor().y, 6);
  // Column 81 is past the edge; the whole call is refused, not trimmed to fit.
  console.Set_Output_Area(70, 1, 81, 25);  // not on the screen: the area stays
  EXPECT_EQ(console.Output_Area(), (screen::OutputArea{11, 6, 15, 8}));
}

TEST_F(TextScreenTest, ShowImageReplacesEveryCell) {
  screen::ScreenImage image{};
  // Even bytes are characters, odd bytes attributes. The characters run through all 256 codes, so
  // control codes such as 13 must be copied as plain cells.
  for (std::size_t i = 0; i < image.size(); i += 2) {
    image[i] = static_cast<std::uint8_t>(i / 2 % 256);
    image[i + 1] = 0x1F;
  }
  screen.Show_Image(image);
  EXPECT_EQ(m.video().Text_Page(), image);
}

}  // namespace
