/*
 * Drives pop-up and scroll windows with scripted keys and mouse actions and checks the event, the
 * corners and the screen that result. An event goes to Window_Event, which may carry out a whole
 * move, resize, zoom or close before it returns, reading further input from the script, and which
 * rewrites the event and the two coordinates for the owner. The script must therefore be filled
 * before the call. Tests that remove the window compare the full text page with the fixture's
 * backdrop, so a cell left behind by the window or its shadow shows up.
 */
#include <gtest/gtest.h>

#include "info/popup_window.h"
#include "info/scroll_window.h"
#include "info/window_fixture.h"
#include "pc/pc_keys.h"
#include "text/cp437.h"

namespace {

namespace k = pc::keys;
namespace e = info::event;
using info::Corners;
using info::InputEvent;
using info::PopupWindow;
using info::ScrollWindow;
using pc::MouseButton;

struct WindowEventsTest : test::WindowFixture {
  static Corners Corners_Of(const PopupWindow& w) { return {w.X1, w.Y1, w.X2, w.Y2}; }

  // Reads one event as an owner does and hands it to the window; returns what it became.
  InputEvent Event_Through(PopupWindow& w, int* column = nullptr, int* row = nullptr) {
    // The mouse position is asked for after the event has been read, so that it belongs to that
    // event.
    InputEvent ev = input.Read_Event();
    int c = input.Mouse_Column(), r = input.Mouse_Row();
    w.Window_Event(ev, c, r);
    if (column) *column = c;
    if (row) *row = r;
    return ev;
  }
  // Skips the reader: the key is handed over directly, and the scripted keys are left for the move
  // or resize loop it starts. The parameter is a copy, which Window_Event overwrites and which is
  // then returned.
  InputEvent Key_Through(PopupWindow& w, InputEvent key) {
    int c = 0, r = 0;
    w.Window_Event(key, c, r);
    return key;
  }
};

// The close mark stands at X1 + 3 with a bracket on either side. It therefore travels with the
// window: column 23 at first, 26 after the first drag and 25 after the second, which is where the
// last click goes.
TEST_F(WindowEventsTest, CloseMarkRemovesAtOnceWhileTheBracketsBesideItMove) {
  PopupWindow w(services);
  w.Set_Window_Size(20, 6, 50, 14, 1);
  w.Draw_Window();
  // A click on "[" drags the window by its top line.
  script.Mouse_To(22, 6)
      .Mouse_Press(MouseButton::Left)
      .Mouse_By(3, 2)
      .Mouse_Release(MouseButton::Left);
  EXPECT_EQ(Event_Through(w), e::Window_Moved);
  EXPECT_EQ(Corners_Of(w), (Corners{23, 8, 53, 16}));
  // So does one on "]".
  script.Pause_Ms(500)
      .Mouse_To(27, 8)
      .Mouse_Press(MouseButton::Left)
      .Mouse_By(-1, 0)
      .Mouse_Release(MouseButton::Left);
  EXPECT_EQ(Event_Through(w), e::Window_Moved);
  EXPECT_EQ(Corners_Of(w), (Corners{22, 8, 52, 16}));
  EXPECT_TRUE(w.Drawn());
  // The mark itself closes it, and the popup waits for the button to come up.
  script.Pause_Ms(500)
      .Mouse_To(25, 8)
      .Mouse_Press(MouseButton::Left)
      .Mouse_Release(MouseButton::Left);
  EXPECT_EQ(Event_Through(w), e::Window_Closed);
  EXPECT_FALSE(w.Drawn());
  // The release was scripted after the press, so the button is up here only if the window took
  // that release before returning.
  EXPECT_FALSE(m.mouse().Is_Down(MouseButton::Left));
  EXPECT_EQ(m.video().Text_Page(), backdrop);
}

TEST_F(WindowEventsTest, ScrollWindowClosesWithoutWaitingForTheButton) {
  ScrollWindow w(services);
  w.Draw_Window();
  // No release is scripted, so the button must still be down when the window returns.
  script.Mouse_To(13, 5).Mouse_Press(MouseButton::Left);
  EXPECT_EQ(Event_Through(w), e::Window_Closed);
  EXPECT_TRUE(m.mouse().Is_Down(MouseButton::Left));
  EXPECT_EQ(m.video().Text_Page(), backdrop);
}

TEST_F(WindowEventsTest, KeyboardMoveCarriesTheContentAndARemovalRestoresTheScreen) {
  PopupWindow w(services);
  w.Set_Window_Size(20, 6, 50, 14, 1);
  w.Set_Window_Title("Moving");
  w.Draw_Window();
  console.Goto_XY(3, 2);
  console.Write("content");
  // This position counts from 0 and lies outside the window. The move hides the cursor and must
  // bring back both its place and its shape.
  m.video().Set_Cursor_Position(4, 2);
  const std::uint8_t cursor_start = m.video().Cursor_Start();
  script.Then([&] { EXPECT_FALSE(m.video().Cursor_Visible()) << "hidden during the move"; })
      .Keys({k::Right, k::Right, k::Right, k::Down, k::Down, k::Typed('x'), k::Up, k::Esc});
  // Three Rights, two Downs and one Up shift the window by (3,1); the typed x does nothing, and
  // Esc ends the move without undoing it. A move by keyboard leaves the event as Ctrl_F5, whereas
  // a drag turns it into Window_Moved.
  EXPECT_EQ(Key_Through(w, e::Ctrl_F5), e::Ctrl_F5);
  EXPECT_EQ(Corners_Of(w), (Corners{23, 7, 53, 15}));
  // Written at (3,2) inside the old interior, which began at (21,7), the text stood at (23,8); the
  // shift by (3,1) puts it at (26,9).
  EXPECT_TRUE(test::Shows_Text(m, 26, 9, "content"));
  EXPECT_TRUE(test::Shows_Text(m, 35, 7, "Moving"));
  EXPECT_EQ(Char(23, 7), 218);
  // The shadow at the new place, none at the old one.
  EXPECT_EQ(Attr(54, 8), 0x07);
  EXPECT_EQ(Attr(25, 16), 0x07);
  EXPECT_EQ(Char(20, 6), Backdrop_Char(20, 6));
  // The old shadow's bottom row began at (22,15), a cell which the moved window, starting at
  // column 23, does not cover.
  EXPECT_EQ(Attr(22, 15), Backdrop_Attr(22, 15));
  EXPECT_EQ(console.Output_Area(), (screen::OutputArea{24, 8, 52, 14}));
  EXPECT_EQ(m.video().Cursor_Start(), cursor_start);
  EXPECT_EQ(m.video().Cursor_Col(), 4);
  // The saved area is the window plus its shadow, two columns to the right and one row below: 53 +
  // 2 = 55 and 15 + 1 = 16.
  EXPECT_EQ((info::Corners{w.SaveX1, w.SaveY1, w.SaveX2, w.SaveY2}),
            (info::Corners{23, 7, 55, 16}));
  w.Remove_Window();
  EXPECT_EQ(m.video().Text_Page(), backdrop);
}

TEST_F(WindowEventsTest, MovesStopAtTheMoveAreaEdgeByKeyAndByDrag) {
  PopupWindow w(services);
  w.Set_Move_Area(1, 1, 80, 23);
  w.Draw_Window();  // (10,5)-(70,20)
  // More keys than there is room for: the bottom edge has 3 rows to go from 20 to 23, the left
  // edge 9 columns from 10 to 1. The surplus presses must be ignored without ending the move.
  for (int i = 0; i < 6; ++i) script.Key(k::Down);
  for (int i = 0; i < 12; ++i) script.Key(k::Left);
  script.Key(k::Enter);
  Key_Through(w, e::Ctrl_F5);
  EXPECT_EQ(Corners_Of(w), (Corners{1, 8, 61, 23}));
  // Dragged far up and right: stops at row 1 and column 80, each on its own.
  script.Mouse_To(30, 8)
      .Mouse_Press(MouseButton::Left)
      .Mouse_By(40, -20)
      .Mouse_Release(MouseButton::Left);
  EXPECT_EQ(Event_Through(w), e::Window_Moved);
  // A shift of 40 would put the left edge at 41, but a window 61 wide must stop at 20 to end in
  // column 80.
  EXPECT_EQ(Corners_Of(w), (Corners{20, 1, 80, 16}));
  w.Remove_Window();
  EXPECT_EQ(m.video().Text_Page(), backdrop);
}

TEST_F(WindowEventsTest, WithoutMemoryForAMoveTwoTonesSoundAndNothingMoves) {
  PopupWindow w(services);
  w.Draw_Window();  // 61 x 16
  // A move needs room for a picture of the whole screen and one of the window, at two bytes a
  // cell: 2 * (2000 + 976) = 5952. The free memory is set after Draw_Window, so what the window
  // saved at drawing does not count.
  const std::size_t needed = 2 * (80 * 25 + 61 * 16);
  // The failing size comes first, so the window still stands at column 10 when the sufficient one
  // moves it to 11.
  for (std::size_t free : {needed - 1, needed}) {
    m.heap().Set_Free(free);
    // Discards earlier speaker edges so that the count below covers this move alone.
    m.speaker().Take_Edges();
    const pc::Duration t0 = m.clock().Now();
    script.Keys({k::Right, k::Esc});
    Key_Through(w, e::Ctrl_F5);
    const auto edges = m.speaker().Take_Edges();
    if (free < needed) {
      // Each tone gives two edges, on and off: 800 Hz for 150 ms, then 600 Hz for 100 ms. The
      // pitch is worked back from the timer's divisor, hence the tolerance.
      ASSERT_EQ(edges.size(), 4u);
      EXPECT_NEAR(pc::Speaker::Pit_Hz / edges[0].divisor, 800, 1);
      EXPECT_EQ(edges[1].at - edges[0].at, std::chrono::milliseconds(150));
      EXPECT_NEAR(pc::Speaker::Pit_Hz / edges[2].divisor, 600, 1);
      EXPECT_EQ(edges[3].at - edges[2].at, std::chrono::milliseconds(100));
      EXPECT_EQ(edges[0].at, t0);
      EXPECT_EQ(w.X1, 10);
      EXPECT_FALSE(script.Finished()) << "the keys stay unread";
      while (!script.Finished()) m.Wait_For_Input();
      // The refused move left Right and Esc unread; they are let in and dropped here, or the
      // second round would start with them.
      m.keyboard().Clear();
    } else {
      EXPECT_TRUE(edges.empty());
      EXPECT_EQ(w.X1, 11);
      EXPECT_EQ(m.heap().Max_Avail(), free) << "the move's pictures are released";
    }
  }
}

TEST_F(WindowEventsTest, ResizeByKeyKeepsTheLeastSizeAndTheMoveArea) {
  ScrollWindow w(services);
  w.Set_Window_Size(20, 5, 40, 15, 1);
  w.Set_Move_Area(1, 1, 60, 20);
  w.Draw_Window();
  for (int i = 0; i < 15; ++i) script.Key(k::Left);  // width stops at 10
  for (int i = 0; i < 8; ++i) script.Key(k::Up);     // depth stops at 5
  script.Key(k::Enter);
  EXPECT_EQ(Key_Through(w, e::Alt_F5), e::Window_Resized);
  // The width goes from 21 to 10 and the depth from 11 to 5, so the bottom right corner ends at
  // (29,9) while the top left one stays.
  EXPECT_EQ(Corners_Of(w), (Corners{20, 5, 29, 9}));
  for (int i = 0; i < 40; ++i) script.Key(k::Right);
  for (int i = 0; i < 20; ++i) script.Key(k::Down);
  script.Key(k::Esc);
  Key_Through(w, e::Alt_F5);
  EXPECT_EQ(Corners_Of(w), (Corners{20, 5, 60, 20}));
  // The corner has reached the move area's, but the window starts at (20,5) and so does not fill
  // the area.
  EXPECT_FALSE(w.Zoomed);
  // The saved area grew with the window: 41 + 2 columns by 16 + 1 rows, shadow included.
  EXPECT_EQ(w.Saved_Bytes(), 2u * 43 * 17);
  w.Remove_Window();
  EXPECT_EQ(m.video().Text_Page(), backdrop);
}

TEST_F(WindowEventsTest, ZoomFillsTheMoveAreaAndUnzoomReturns) {
  ScrollWindow w(services);
  w.Set_Move_Area(1, 1, 80, 23);
  w.Set_Window_Size(15, 6, 50, 16, 1);
  w.Draw_Window();
  EXPECT_EQ(Key_Through(w, e::F5), e::Window_Resized);
  EXPECT_TRUE(w.Zoomed);
  EXPECT_EQ(Corners_Of(w), (Corners{1, 1, 80, 23}));
  // Zooming stores the former corners here, and unzooming returns to them.
  EXPECT_EQ(w.ZoomCorners, (Corners{15, 6, 50, 16}));
  EXPECT_EQ(Char(77, 1), 18);  // ↕
  // The zoom mark by mouse unzooms.
  script.Mouse_To(77, 1).Mouse_Press(MouseButton::Left).Mouse_Release(MouseButton::Left);
  EXPECT_EQ(Event_Through(w), e::Window_Resized);
  EXPECT_FALSE(w.Zoomed);
  EXPECT_EQ(Corners_Of(w), (Corners{15, 6, 50, 16}));
  EXPECT_EQ(Char(47, 6), 24);  // ↑
  script.Mouse_Release(MouseButton::Left);
  input.Wait_For_Release();
  w.Remove_Window();
  EXPECT_EQ(m.video().Text_Page(), backdrop);
}

TEST_F(WindowEventsTest, DraggingTheCornerToTheMoveAreaCountsAsZoomed) {
  ScrollWindow w(services);  // (10,5)-(70,20), never zoomed
  w.Set_Move_Area(1, 1, 80, 23);
  w.Set_Window_Size(1, 1, 40, 12, 1);
  // F5 must later return to these corners and not to (1,1)-(40,12), where the drag began; a drag
  // that fills the move area sets Zoomed but leaves ZoomCorners alone.
  w.ZoomCorners = {10, 5, 70, 20};
  w.Draw_Window();
  script.Mouse_To(40, 12)
      .Mouse_Press(MouseButton::Left)
      .Mouse_To(60, 18)
      .Mouse_To(80, 25)
      .Mouse_Release(MouseButton::Left);
  EXPECT_EQ(Event_Through(w), e::Window_Resized);
  EXPECT_EQ(Corners_Of(w), (Corners{1, 1, 80, 23}));
  EXPECT_TRUE(w.Zoomed);
  EXPECT_EQ(Char(77, 1), 18);
  EXPECT_EQ(Key_Through(w, e::F5), e::Window_Resized);
  EXPECT_FALSE(w.Zoomed);
  EXPECT_EQ(Corners_Of(w), (Corners{10, 5, 70, 20}));
  w.Remove_Window();
  EXPECT_EQ(m.video().Text_Page(), backdrop);
}

// On a track the coordinates are replaced by the place, counted from 1, and the track's length:
// row 13 becomes 13 - 7 + 1 = 7 of 7. Elsewhere they come back unchanged. Where a bar is switched
// off, its cells give a plain Left_Button.
TEST_F(WindowEventsTest, ScrollBarClicksBecomeTheirEventsWithTrackPlaces) {
  struct Case {
    int column, row;
    bool vertical, horizontal, resizable;
    InputEvent expected;
    int new_column, new_row;
  } cases[] = {
      // Window (10,5)-(40,15): vertical track rows 7..13 (t = 7), horizontal 12..38 (t = 27).
      {40, 6, true, true, true, e::Scroll_Up, 40, 6},
      {40, 14, true, true, true, e::Scroll_Down, 40, 14},
      {40, 7, true, true, true, e::Vertical_Track, 1, 7},
      {40, 13, true, true, true, e::Vertical_Track, 7, 7},
      {11, 15, true, true, true, e::Scroll_Left, 11, 15},
      {39, 15, true, true, true, e::Scroll_Right, 39, 15},
      {12, 15, true, true, true, e::Horizontal_Track, 1, 27},
      {38, 15, true, true, true, e::Horizontal_Track, 27, 27},
      {40, 6, false, true, true, e::Left_Button, 40, 6},
      {20, 15, true, false, true, e::Left_Button, 20, 15},
      {40, 15, true, true, false, e::Left_Button, 40, 15},  // the corner, not resizable
      {20, 10, true, true, true, e::Left_Button, 20, 10},   // the interior
  };
  for (const Case& c : cases) {
    ScrollWindow w(services);
    w.Set_Window_Size(10, 5, 40, 15, 1);
    w.VerticalBar = c.vertical;
    w.HorizontalBar = c.horizontal;
    w.Resizable = c.resizable;
    w.Draw_Window();
    InputEvent ev = e::Left_Button;
    int column = c.column, row = c.row;
    w.Window_Event(ev, column, row);
    EXPECT_EQ(ev, c.expected) << c.column << "," << c.row;
    EXPECT_EQ(column, c.new_column) << c.column << "," << c.row;
    EXPECT_EQ(row, c.new_row) << c.column << "," << c.row;
    EXPECT_EQ(Corners_Of(w), (Corners{10, 5, 40, 15}));
  }
}

// The offset is value * cells div extent, so 50 of 100 on 7 cells gives 3. Value 1 takes the first
// cell and the extent itself the last, as 7 would lie past the end. A value outside 1..extent has
// no slider, which also covers an extent of 0.
TEST_F(WindowEventsTest, SlidersSitWhereTheirValuesSay) {
  struct Case {
    std::int32_t value, extent;
    int offset;  // -1: no slider
  } cases[] = {
      {1, 100, 0},
      {100, 100, 6},
      {50, 100, 3},
      {99, 100, 6},
      {2, 100, 0},
      {0, 100, -1},
      {101, 100, -1},
      {5, 0, -1},
      {1, 1, 0},
      {-3, 10, -1},
      {2000000000, 2100000000, 6},
  };
  ScrollWindow w(services);
  w.Set_Window_Size(10, 5, 40, 15, 1);  // vertical track rows 7..13, horizontal columns 12..38
  w.VerticalBar = w.HorizontalBar = true;
  w.Draw_Window();
  for (const Case& c : cases) {
    w.Draw_Scroll_Bars(c.value, c.extent, c.value, c.extent);
    // The same window serves all cases, so checking the full track also proves that the previous
    // slider was erased.
    for (int i = 0; i < 7; ++i)
      EXPECT_EQ(Char(40, 7 + i), i == c.offset ? 8 : 176) << c.value << " of " << c.extent;
    // The negative offset is tested first because it also marks the case with extent 0, which must
    // not be divided by. 2000000000 * 27 needs the 64-bit product.
    const int horizontal =
        c.offset < 0 ? -1 : static_cast<int>(std::int64_t{c.value} * 27 / c.extent);
    // Value 1 is tested before the extent, so 1 of 1 sits in the first cell and not the last.
    const int expected_h =
        horizontal < 0 ? -1 : (c.value == 1 ? 0 : (c.value >= c.extent ? 26 : horizontal));
    for (int i = 0; i < 27; ++i)
      EXPECT_EQ(Char(12 + i, 15), i == expected_h ? 8 : 176) << c.value << " of " << c.extent;
  }
  EXPECT_TRUE(test::Shows(m, 40, 6, "\x18", 9, 1));
  EXPECT_TRUE(test::Shows(m, 40, 14, "\x19", 9, 1));
  EXPECT_TRUE(test::Shows(m, 11, 15, "\x1B", 9, 1));
  EXPECT_TRUE(test::Shows(m, 39, 15, "\x1A", 9, 1));
}

TEST_F(WindowEventsTest, AFixedWindowLetsItsEventsThrough) {
  PopupWindow w(services);
  w.Movable = false;
  w.Draw_Window();
  EXPECT_EQ(Key_Through(w, e::Ctrl_F5), e::Ctrl_F5);
  InputEvent ev = e::Left_Button;
  // A point on the top line, where a movable window would start a drag.
  int column = 30, row = 5;
  w.Window_Event(ev, column, row);
  EXPECT_EQ(ev, e::Left_Button);
  // Ctrl_F5 comes back unchanged from a completed move too, so only the corner shows that the
  // window stayed.
  EXPECT_EQ(w.X1, 10);
  EXPECT_TRUE(script.Finished());
}

}  // namespace
