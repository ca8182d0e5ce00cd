/*
 * Adds resizing, zooming and scroll bar clicks to a pop-up window. Window_Event tries its own keys
 * and frame cells first, then the base class, and looks at the scroll bars only if a left click
 * came through unchanged. A change of size goes the same way each time: remove the window, set the
 * corners and Zoomed, draw again. Owners see the outcome in the rewritten event, and for track
 * clicks in column and row too.
 */
#include "info/scroll_window.h"

#include <algorithm>

#include "pc/machine.h"

namespace info {

void ScrollWindow::Draw_Window() {
  if (Style < 1 || Style > 5) Style = 1;
  PopupWindow::Draw_Window();
}

void ScrollWindow::Draw_Extra_Icons() {
  if (!Resizable) return;
  Put(X2 - 4, Y1, '[', BorderColour);
  // The mark follows Zoomed, so Zoomed must be right before the window is drawn. Window_Event
  // tests for this same cell, X2 - 3.
  Put(X2 - 3, Y1, Zoomed ? Unzoom_Mark : Zoom_Mark, IconColour);
  Put(X2 - 2, Y1, ']', BorderColour);
}

void ScrollWindow::Window_Event(InputEvent& event, int& column, int& row) {
  if (Resizable) {
    const bool click = event == event::Left_Button;
    if (event == ResizeKey) {
      Keyboard_Resize();
      event = event::Window_Resized;
      return;
    }
    if (click && column == X2 && row == Y2) {
      Mouse_Resize();
      event = event::Window_Resized;
      return;
    }
    // Must come before the base class, which takes a click on the top line as the start of a drag.
    if ((click && column == X2 - 3 && row == Y1) || event == ZoomKey) {
      Zoom();
      event = event::Window_Resized;
      return;
    }
  }
  const InputEvent before = event;
  PopupWindow::Window_Event(event, column, row);
  if (event == before && event == event::Left_Button && row != Y1)
    Scroll_Bar_Click(event, column, row);
}

bool ScrollWindow::Scroll_Bar_Click(InputEvent& event, int& column, int& row) const {
  if (VerticalBar && column == X2) {
    if (row == Y1 + 1) {
      event = event::Scroll_Up;
      return true;
    }
    if (row == Y2 - 1) {
      event = event::Scroll_Down;
      return true;
    }
    if (row > Y1 + 1 && row < Y2 - 1) {
      event = event::Vertical_Track;
      // From here column and row carry a position and a track length, not a cell. With Y1 = 5 and
      // Y2 = 20 the track is rows 7 to 18, so a click on row 7 gives 1 of 12. Column is set first
      // because it needs the old row.
      column = row - (Y1 + 1);
      row = Y2 - Y1 - 3;
      return true;
    }
  }
  if (HorizontalBar && row == Y2) {
    if (column == X1 + 1) {
      event = event::Scroll_Left;
      return true;
    }
    if (column == X2 - 1) {
      event = event::Scroll_Right;
      return true;
    }
    if (column > X1 + 1 && column < X2 - 1) {
      event = event::Horizontal_Track;
      column = column - (X1 + 1);
      row = X2 - X1 - 3;
      return true;
    }
  }
  return false;
}

void ScrollWindow::Resize_To(int x2, int y2) {
  // The corner stays within the least size and the move area; where both cannot hold it stays.
  const auto limit = [](int wanted, int lowest, int highest, int now) {
    // std::clamp is undefined when the lowest value exceeds the highest, as with X1 = 75, MinWidth
    // 10 and a move area ending at 80: 84 is over 80.
    return lowest <= highest ? std::clamp(wanted, lowest, highest) : now;
  };
  x2 = limit(x2, X1 + MinWidth - 1, MoveArea.X2, X2);
  y2 = limit(y2, Y1 + MinDepth - 1, MoveArea.Y2, Y2);
  // The mouse loop calls this over and over; without this test a still pointer would redraw the
  // window each time.
  if (x2 == X2 && y2 == Y2) return;
  Remove_Window();
  X2 = static_cast<std::uint8_t>(x2);
  Y2 = static_cast<std::uint8_t>(y2);
  Zoomed = Corners{X1, Y1, X2, Y2} == MoveArea;
  Draw_Window();
}

void ScrollWindow::Keyboard_Resize() {
  if (!drawn_ || !Memory_For_Move()) return;
  for (;;) {
    const InputEvent e = services_.input.Read_Event();
    if (e == event::Enter || e == event::Esc) break;
    int dx = 0, dy = 0;
    if (e == event::Up) dy = -1;
    if (e == event::Down) dy = 1;
    if (e == event::Left) dx = -1;
    if (e == event::Right) dx = 1;
    const int x2 = X2 + dx;
    const int y2 = Y2 + dy;
    // A step past a limit is not taken.
    if (x2 - X1 + 1 < MinWidth || y2 - Y1 + 1 < MinDepth || x2 > MoveArea.X2 || y2 > MoveArea.Y2)
      continue;
    // Any other key leaves both steps 0, and Resize_To then returns at once.
    Resize_To(x2, y2);
  }
  Zoomed = Corners{X1, Y1, X2, Y2} == MoveArea;
  Remove_Window();
  Draw_Window();
}

void ScrollWindow::Mouse_Resize() {
  InputReader& input = services_.input;
  if (drawn_ && Memory_For_Move()) {
    while (input.Left_Button_Down()) {
      Resize_To(input.Pointer_Column(), input.Pointer_Row());
      services_.machine.Wait_For_Input();
    }
    Zoomed = Corners{X1, Y1, X2, Y2} == MoveArea;
    Remove_Window();
    Draw_Window();
  }
  input.Wait_For_Release();
}

void ScrollWindow::Zoom() {
  const bool was_drawn = drawn_;
  Zoomed = !Zoomed;
  if (was_drawn) Remove_Window();
  if (Zoomed) {
    // Kept before the corners are overwritten, since unzooming has no other record of them. An
    // undrawn window only changes its corners.
    ZoomCorners = {X1, Y1, X2, Y2};
    X1 = MoveArea.X1;
    Y1 = MoveArea.Y1;
    X2 = MoveArea.X2;
    Y2 = MoveArea.Y2;
  } else {
    X1 = ZoomCorners.X1;
    Y1 = ZoomCorners.Y1;
    X2 = ZoomCorners.X2;
    Y2 = ZoomCorners.Y2;
  }
  if (was_drawn) Draw_Window();
}

}  // namespace info
