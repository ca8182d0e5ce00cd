/*
 * Checks pop-up and scroll windows on a simulated PC whose text page, cursor, heap and mouse
 * pointer can be read back. Tests set corners and options, draw, then compare single cells with
 * what the frame should show or with the backdrop that filled the page before. Drawing books a
 * save area on the heap and takes over the console's output area. Removal has to undo both, so
 * several tests finish by comparing the whole page or the free memory with its earlier state.
 * Errors that end the program are caught by rig.Run, which hands back the exit code.
 */
#include "info/popup_window.h"

#include <gtest/gtest.h>

#include "info/scroll_window.h"
#include "info/window_fixture.h"
#include "text/cp437.h"

namespace {

using info::PopupWindow;
using info::ScrollWindow;

struct PopupWindowTest : test::WindowFixture {};

TEST_F(PopupWindowTest, NewWindowsHaveTheirDefaults) {
  PopupWindow w(services);
  EXPECT_EQ((info::Corners{w.X1, w.Y1, w.X2, w.Y2}), (info::Corners{10, 5, 70, 20}));
  EXPECT_EQ(w.Style, 1);
  EXPECT_TRUE(w.Title.empty());
  EXPECT_TRUE(w.CloseIcon && w.RemoveOnFree && w.FillInterior && w.UseInteriorArea && w.Movable);
  EXPECT_EQ(w.MoveArea, (info::Corners{1, 1, 80, 25}));
  EXPECT_EQ(w.MoveKey, 354);
  // An attribute byte holds the background in its high hex digit and the foreground in its low
  // one: 0x19 is colour 9 on 1, the pair the frame test reads back from the border cells.
  EXPECT_EQ((std::array{w.BorderColour, w.TitleColour, w.BodyColour, w.IconColour}),
            (std::array<std::uint8_t, 4>{0x19, 0x1B, 0x1F, 0x1F}));
  EXPECT_FALSE(w.Drawn());

  ScrollWindow s(services);
  EXPECT_FALSE(s.VerticalBar || s.HorizontalBar || s.Zoomed);
  EXPECT_TRUE(s.Resizable);
  EXPECT_EQ(s.ZoomCorners, (info::Corners{10, 5, 70, 20}));
  EXPECT_EQ(s.MinWidth, 10);
  EXPECT_EQ(s.MinDepth, 5);
  EXPECT_EQ(s.ResizeKey, 364);
  EXPECT_EQ(s.ZoomKey, 319);
}

TEST_F(PopupWindowTest, MonochromeDisplaysGetOneColourForEverything) {
  // Mode 7 counts as monochrome on either adapter and mode 2 does on a VGA, while mode 3 is colour
  // on both.
  struct Case {
    std::uint8_t mode;
    pc::Adapter adapter;
    bool monochrome;
  } cases[] = {
      {3, pc::Adapter::Vga, false}, {3, pc::Adapter::Ega, false}, {7, pc::Adapter::Vga, true},
      {7, pc::Adapter::Ega, true},  {2, pc::Adapter::Vga, true},
  };
  for (const Case& c : cases) {
    m.video().Set_Mode(c.mode);
    m.video().Set_Adapter(c.adapter);
    EXPECT_EQ(info::Monochrome_Display(m.video()), c.monochrome) << int(c.mode);
    // Created after the mode is set, because the colours are chosen by the time the constructor
    // returns: they are read below without any draw.
    PopupWindow w(services);
    EXPECT_EQ(w.BodyColour, c.monochrome ? 0x70 : 0x1F) << int(c.mode);
    EXPECT_EQ(w.BorderColour, c.monochrome ? 0x70 : 0x19) << int(c.mode);
  }
}

TEST_F(PopupWindowTest, SavesWindowAndShadowAndPutsEveryByteBack) {
  m.mouse().Show();
  input.Show_Pointer();
  console.Set_Output_Area(2, 2, 40, 10);
  const std::size_t free_before = m.heap().Max_Avail();
  {
    PopupWindow w(services);
    w.Set_Window_Size(19, 6, 60, 17, 1);
    w.Draw_Window();
    // The shadow adds two columns on the right and one row below, so 60 becomes 62 and 17 becomes
    // 18.
    EXPECT_EQ((info::Corners{w.SaveX1, w.SaveY1, w.SaveX2, w.SaveY2}),
              (info::Corners{19, 6, 62, 18}));
    // Two bytes a cell, character and attribute: columns 19 to 62 are 44 and rows 6 to 18 are 13,
    // which makes 1144 bytes.
    EXPECT_EQ(w.Saved_Bytes(), 2u * 44 * 13);
    EXPECT_EQ(m.heap().Max_Avail(), free_before - 2 * 44 * 13);
    EXPECT_TRUE(w.PointerWasVisible);
    EXPECT_TRUE(input.Pointer_Shown());
    // Only the window and its shadow changed.
    for (int y = 1; y <= 25; ++y)
      for (int x = 1; x <= 80; ++x) {
        const bool inside = x >= 19 && x <= 62 && y >= 6 && y <= 18;
        if (!inside) {
          ASSERT_EQ(Char(x, y), Backdrop_Char(x, y)) << x << "," << y;
        }
      }
    // The interior is the output area, the cursor at its first cell.
    EXPECT_EQ(console.Output_Area(), (screen::OutputArea{20, 7, 59, 16}));
    EXPECT_EQ(screen.Read_Cursor().x, 20);
    EXPECT_EQ(screen.Read_Cursor().y, 7);
    console.Write("Hello");
    EXPECT_TRUE(test::Shows_Text(m, 20, 7, "Hello"));
    // What the window's owner did to the cursor's shape goes with it.
    m.video().Set_Cursor_Type(0x20, 0);

    w.Remove_Window();
    EXPECT_EQ(m.video().Text_Page(), backdrop);
    EXPECT_FALSE(w.Drawn());
    EXPECT_EQ(w.Saved_Bytes(), 0u);
    EXPECT_EQ(m.heap().Max_Avail(), free_before);
    EXPECT_EQ(console.Output_Area(), (screen::OutputArea{2, 2, 40, 10}));
    EXPECT_EQ(m.video().Cursor_Col(), 4);
    EXPECT_EQ(m.video().Cursor_Row(), 2);
    // The shape from before the draw comes back, not the 0x20 and 0 set while the window was up.
    EXPECT_EQ(m.video().Cursor_Start(), 6);
    EXPECT_EQ(m.video().Cursor_End(), 7);
    EXPECT_TRUE(input.Pointer_Shown());
    w.Remove_Window();  // not drawn: nothing happens
    EXPECT_EQ(m.video().Text_Page(), backdrop);
  }
  // The destructor has run on a window already removed by hand, so it must not release the save
  // area a second time.
  EXPECT_EQ(m.heap().Max_Avail(), free_before);
}

TEST_F(PopupWindowTest, ShadowRecoloursTheStripsAndIsClippedAtTheEdges) {
  // The saved rectangle is the window plus its shadow, cut off at column 80 and row 25: with x2 at
  // 79 only one shadow column fits, with x2 at 80 none.
  struct Case {
    std::uint8_t x1, y1, x2, y2;
    info::Corners save;
  } cases[] = {
      {19, 6, 60, 17, {19, 6, 62, 18}},
      {30, 3, 79, 10, {30, 3, 80, 11}},
      {30, 3, 80, 10, {30, 3, 80, 11}},
      {5, 20, 40, 25, {5, 20, 42, 25}},  // reaching the last row: no shadow below
      {5, 20, 40, 24, {5, 20, 42, 25}},
  };
  for (const Case& c : cases) {
    m.video().Write_Page(backdrop);
    PopupWindow w(services);
    w.Set_Window_Size(c.x1, c.y1, c.x2, c.y2, 1);
    w.Draw_Window();
    EXPECT_EQ((info::Corners{w.SaveX1, w.SaveY1, w.SaveX2, w.SaveY2}), c.save) << int(c.x2);
    int shadow_cells = 0;
    for (int y = 1; y <= 25; ++y)
      for (int x = 1; x <= 80; ++x) {
        // The right strip starts one row below the window's top and the bottom strip two columns
        // in from its left edge, as if light fell from the upper left. The corner cells where they
        // meet count as part of the bottom strip.
        const bool right = x > c.x2 && x <= c.x2 + 2 && y > c.y1 && y <= c.y2;
        const bool below = y == c.y2 + 1 && x >= c.x1 + 2 && x <= c.x2 + 2;
        if (!right && !below) continue;
        ++shadow_cells;
        EXPECT_EQ(Attr(x, y), 0x07) << x << "," << y;
        EXPECT_EQ(Char(x, y), Backdrop_Char(x, y)) << "the shadow keeps the characters";
      }
    const int width = std::min(80, c.x2 + 2) - c.x2;
    const int below = c.y2 < 25 ? std::min(80, c.x2 + 2) - (c.x1 + 2) + 1 : 0;
    // For 19,6 to 60,17 the right strip is 2 * 11 = 22 cells and the bottom one runs from 21 to
    // 62, 42 cells, 64 in all. For 30,3 to 79,10 it is 7 + 49 = 56.
    EXPECT_EQ(shadow_cells, width * (c.y2 - c.y1) + below);
    // Left of the bottom shadow the row below is untouched.
    if (c.y2 < 25) {
      EXPECT_EQ(Attr(c.x1 + 1, c.y2 + 1), Backdrop_Attr(c.x1 + 1, c.y2 + 1));
    }
    w.Remove_Window();
    EXPECT_EQ(m.video().Text_Page(), backdrop) << int(c.x2) << "," << int(c.y2);
  }
}

TEST_F(PopupWindowTest, FrameCloseIconAndInterior) {
  PopupWindow w(services);
  w.Set_Window_Size(10, 5, 30, 9, 1);
  w.Draw_Window();
  EXPECT_TRUE(test::Shows(m, 10, 5, "┌─"_cp437, 9, 1));
  EXPECT_TRUE(test::Shows(m, 12, 5, "[", 9, 1));
  EXPECT_TRUE(test::Shows(m, 13, 5, "■"_cp437, 15, 1));
  EXPECT_TRUE(test::Shows(m, 14, 5, "]──"_cp437, 9, 1));
  EXPECT_TRUE(test::Shows(m, 29, 5, "─┐"_cp437, 9, 1));
  EXPECT_TRUE(test::Shows(m, 10, 7, "│"_cp437, 9, 1));
  // The interior is 11 to 29, 19 columns, cleared to spaces in the body colour 0x1F, which is 15
  // on 1.
  EXPECT_TRUE(test::Shows(m, 11, 7, std::string(19, ' '), 15, 1));
  EXPECT_TRUE(test::Shows(m, 30, 7, "│"_cp437, 9, 1));
  EXPECT_TRUE(test::Shows(m, 10, 9, "└"_cp437 + std::string(19, '\xC4') + "┘"_cp437, 9, 1));

  // Without the close icon, or with FillInterior off, those cells are left alone.
  w.Remove_Window();
  // Options are read at each draw, so the same window object can be changed between a removal and
  // the next draw.
  w.CloseIcon = false;
  w.FillInterior = false;
  w.Draw_Window();
  EXPECT_TRUE(test::Shows(m, 10, 5, "┌───"_cp437, 9, 1));
  EXPECT_EQ(Char(15, 7), Backdrop_Char(15, 7));
  EXPECT_EQ(Attr(15, 7), Backdrop_Attr(15, 7));
}

TEST_F(PopupWindowTest, TitleIsCutAndCentredBetweenTheIcons) {
  struct Case {
    std::uint8_t x2;
    std::string title;
    // The span for the title starts at column 15, just after the close icon, and ends five columns
    // before the right edge, clear of where a zoom icon goes. "ABC" in 51 columns starts at 15 +
    // 24 = 39.
    int start;
    std::string shown;
  } cases[] = {
      // Window 10..70: room 49 characters, span 51 from column 15.
      {70, "ABC", 15 + (51 - 3) / 2, "ABC"},
      {70, std::string(49, 'x'), 16, std::string(49, 'x')},
      {70, std::string(49, 'y') + "TAIL", 16, std::string(49, 'y')},
      {31, "NEWS", 15 + (12 - 4) / 2, "NEWS"},  // span 12, room 10
      {31, "ABCDEFGHIJKL", 16, "ABCDEFGHIJ"},
  };
  for (const Case& c : cases) {
    m.video().Write_Page(backdrop);
    PopupWindow w(services);
    w.Set_Window_Size(10, 5, c.x2, 12, 1);
    w.Set_Window_Title(c.title);
    w.Draw_Window();
    EXPECT_TRUE(test::Shows(m, c.start, 5, c.shown, 11, 1)) << c.title;
    // Code 196 is the horizontal frame line. The room is two less than the span, so even a title
    // cut to fit keeps one frame cell on either side.
    EXPECT_EQ(Char(c.start - 1, 5), 196) << c.title;
    EXPECT_EQ(Char(c.start + static_cast<int>(c.shown.size()), 5), 196) << c.title;
  }
  // Too narrow for any title: the top line is all frame and icon.
  m.video().Write_Page(backdrop);
  PopupWindow narrow(services);
  // The span is columns 15 to 16 here, and taking off a frame cell at each end leaves room for 0
  // characters.
  narrow.Set_Window_Size(10, 5, 21, 8, 1);
  narrow.Set_Window_Title("T");
  narrow.Draw_Window();
  EXPECT_TRUE(test::Shows_Text(m, 10, 5, "┌─[■]──────┐"_cp437));
}

TEST_F(PopupWindowTest, ScrollWindowDrawsItsZoomIconAndLeavesTheCursor) {
  ScrollWindow w(services);
  w.Set_Window_Size(10, 5, 40, 15, 9);
  w.Draw_Window();
  // The 9 passed to Set_Window_Size does not reach Style: a scroll window keeps style 1.
  EXPECT_EQ(w.Style, 1);
  EXPECT_TRUE(test::Shows(m, 36, 5, "[", 9, 1));
  EXPECT_TRUE(test::Shows(m, 37, 5, "\x18", 15, 1));
  EXPECT_TRUE(test::Shows(m, 38, 5, "]─┐"_cp437, 9, 1));
  // Unlike a plain pop-up, which puts the cursor in its first interior cell, a scroll window
  // leaves it where it was, though the output area still becomes the interior.
  EXPECT_EQ(m.video().Cursor_Col(), 4);
  EXPECT_EQ(m.video().Cursor_Row(), 2);
  EXPECT_EQ(console.Output_Area(), (screen::OutputArea{11, 6, 39, 14}));
  w.Remove_Window();
  w.Zoomed = true;
  w.Draw_Window();
  EXPECT_EQ(Char(37, 5), 18);  // ↕
  w.Remove_Window();
  // Zoomed is still true, yet a window that cannot be resized gets no zoom icon at all and the
  // frame line runs on to the corner.
  w.Resizable = false;
  w.Draw_Window();
  EXPECT_TRUE(test::Shows_Text(m, 35, 5, "─────┐"_cp437));
  w.Remove_Window();
  EXPECT_EQ(m.video().Text_Page(), backdrop);
}

TEST_F(PopupWindowTest, BadCornersEndTheProgramWithTheirMessage) {
  // The far corner must lie at least two columns and two rows beyond the near one, which leaves
  // one interior cell, and within 80 by 25. So 10,5 to 12,7 is the smallest window at that place.
  struct Case {
    std::uint8_t x1, y1, x2, y2;
    bool valid;
  } cases[] = {
      {10, 5, 12, 7, true},   {1, 1, 80, 25, true},   {10, 5, 11, 20, false}, {10, 5, 70, 6, false},
      {10, 5, 81, 20, false}, {10, 5, 70, 26, false}, {70, 5, 10, 20, false},
  };
  for (const Case& c : cases) {
    PopupWindow w(services);
    rig.end_message.clear();
    // Run gives no value when the call returns normally and the exit code when it ended the
    // program. That code is 0 even for an error, so the message has to be checked too.
    const auto code = rig.Run([&] { w.Set_Window_Size(c.x1, c.y1, c.x2, c.y2, 1); });
    if (c.valid) {
      EXPECT_FALSE(code.has_value());
      EXPECT_EQ(w.X2, c.x2);
    } else {
      EXPECT_EQ(code, 0) << int(c.x1) << "," << int(c.y1) << "," << int(c.x2) << "," << int(c.y2);
      EXPECT_EQ(rig.end_message, "Pop-up window error: Invalid window dimensions");
      EXPECT_EQ(w.X2, 70) << "nothing stored";
    }
  }
}

TEST_F(PopupWindowTest, DrawingWithoutMemoryForTheSaveAreaEndsTheProgram) {
  const std::size_t needed = 2u * 44 * 13;
  for (std::size_t free : {needed, needed - 1}) {
    // Set afresh in each round, after the previous round's window is gone and has given back its
    // save area.
    m.heap().Set_Free(free);
    m.video().Write_Page(backdrop);
    PopupWindow w(services);
    w.Set_Window_Size(19, 6, 60, 17, 1);
    rig.end_message.clear();
    const auto code = rig.Run([&] { w.Draw_Window(); });
    if (free == needed) {
      EXPECT_FALSE(code.has_value());
      EXPECT_EQ(m.heap().Max_Avail(), 0u);
    } else {
      EXPECT_EQ(code, 0);
      EXPECT_EQ(rig.end_message, "Pop-up window error: Not enough memory to create window");
      // The memory has to be obtained before the first cell is written, or a failed draw would
      // leave part of a window that nothing can restore.
      EXPECT_EQ(m.video().Text_Page(), backdrop) << "nothing drawn";
    }
  }
}

TEST_F(PopupWindowTest, DrawnAgainAWindowHoldsOneSaveArea) {
  const std::size_t free_before = m.heap().Max_Avail();
  PopupWindow w(services);
  w.Set_Window_Size(19, 6, 60, 17, 1);
  w.Draw_Window();
  w.Draw_Window();
  // Two draws without a removal between them still cost 1144 bytes, not 2288.
  EXPECT_EQ(m.heap().Max_Avail(), free_before - 2 * 44 * 13);
  w.Remove_Window();
  EXPECT_EQ(m.heap().Max_Avail(), free_before);
}

TEST_F(PopupWindowTest, FreeingRemovesOnlyWhenAskedAndAlwaysReleasesTheBuffer) {
  const std::size_t free_before = m.heap().Max_Avail();
  {
    PopupWindow w(services);
    w.Draw_Window();
  }
  EXPECT_EQ(m.video().Text_Page(), backdrop);
  {
    PopupWindow w(services);
    // The window stays on the page when the object goes, but its save area is returned all the
    // same.
    w.RemoveOnFree = false;
    w.Draw_Window();
  }
  EXPECT_NE(m.video().Text_Page(), backdrop);
  EXPECT_EQ(m.heap().Max_Avail(), free_before);
}

TEST_F(PopupWindowTest, HiddenPointerStaysHidden) {
  PopupWindow w(services);
  w.Draw_Window();
  // The draw records that the pointer was hidden, and the removal goes by that record instead of
  // showing the pointer regardless.
  EXPECT_FALSE(w.PointerWasVisible);
  EXPECT_FALSE(input.Pointer_Shown());
  w.Remove_Window();
  EXPECT_FALSE(input.Pointer_Shown());
}

}  // namespace
