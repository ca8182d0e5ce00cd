// Moving a drawn window: the window's cells are carried over a picture of the screen without
// the window, and at the end the shadow is drawn at the new place and the save area taken anew
// from that picture.
#include <algorithm>

#include "info/popup_window.h"
#include "pc/machine.h"

namespace info {

namespace {

constexpr int Columns = screen::TextScreen::Columns;
constexpr unsigned Short_Of_Memory_Hz[2] = {800, 600};
constexpr long Short_Of_Memory_Ms[2] = {150, 100};

// Hides the mouse pointer for one block copy, and shows it again if it was shown.
class PointerHidden {
 public:
  explicit PointerHidden(InputReader& input) : input_(input), was_shown_(input.Pointer_Shown()) {
    input_.Hide_Pointer();
  }
  ~PointerHidden() {
    if (was_shown_) input_.Show_Pointer();
  }
  PointerHidden(const PointerHidden&) = delete;
  PointerHidden& operator=(const PointerHidden&) = delete;

 private:
  InputReader& input_;
  bool was_shown_;
};

}  // namespace

// One move of a drawn window, from its start to its end.
class PopupWindow::Move {
 public:
  explicit Move(PopupWindow& w) : w_(w), screen_(w.services_.screen) {
    pc::Machine& machine = w.services_.machine;
    const int rows = Screen_Rows();
    booked_ = static_cast<std::size_t>(2 * (Columns * rows + Width() * Depth()));
    machine.heap().Allocate(booked_);
    {
      PointerHidden hidden(w.services_.input);
      screen_.Save_Area(1, 1, Columns, rows, background_);
      screen_.Save_Area(w.X1, w.Y1, w.X2, w.Y2, cells_);
    }
    // The picture without the window: the saved area put back into the copy of the screen.
    std::size_t i = 0;
    for (int y = w.SaveY1; y <= w.SaveY2; ++y)
      for (int x = w.SaveX1; x <= w.SaveX2; ++x, i += 2) {
        background_[Offset(x, y)] = w.saved_[i];
        background_[Offset(x, y) + 1] = w.saved_[i + 1];
      }
    const pc::Video& video = machine.video();
    cursor_col_ = video.Cursor_Col();
    cursor_row_ = video.Cursor_Row();
    cursor_start_ = video.Cursor_Start();
    cursor_end_ = video.Cursor_End();
    machine.video().Set_Cursor_Type(cursor_start_ | pc::Video::Cursor_Hidden_Bit, cursor_end_);
  }

  ~Move() {
    PopupWindow& w = w_;
    pc::Machine& machine = w.services_.machine;
    w.Compute_Save_Area();
    machine.heap().Release(w.saved_.size());
    w.saved_.clear();
    for (int y = w.SaveY1; y <= w.SaveY2; ++y)
      for (int x = w.SaveX1; x <= w.SaveX2; ++x) {
        w.saved_.push_back(background_[Offset(x, y)]);
        w.saved_.push_back(background_[Offset(x, y) + 1]);
      }
    machine.heap().Allocate(w.saved_.size());
    w.Draw_Shadow();
    machine.heap().Release(booked_);
    machine.video().Set_Cursor_Position(cursor_col_, cursor_row_);
    machine.video().Set_Cursor_Type(cursor_start_, cursor_end_);
    if (w.UseInteriorArea)
      w.services_.console.Set_Output_Area(w.X1 + 1, w.Y1 + 1, w.X2 - 1, w.Y2 - 1);
  }
  Move(const Move&) = delete;
  Move& operator=(const Move&) = delete;

  // Puts the picture back where the window and its shadow were and the window's cells at the
  // new place.
  void To(int x1, int y1) {
    PopupWindow& w = w_;
    if (x1 == w.X1 && y1 == w.Y1) return;
    PointerHidden hidden(w.services_.input);
    for (int y = w.SaveY1; y <= w.SaveY2; ++y)
      for (int x = w.SaveX1; x <= w.SaveX2; ++x)
        screen_.Put_Cell(x, y, background_[Offset(x, y)], background_[Offset(x, y) + 1]);
    const int width = Width();
    const int depth = Depth();
    w.X1 = static_cast<std::uint8_t>(x1);
    w.Y1 = static_cast<std::uint8_t>(y1);
    w.X2 = static_cast<std::uint8_t>(x1 + width - 1);
    w.Y2 = static_cast<std::uint8_t>(y1 + depth - 1);
    // The area to clear on the next step is the window alone: no shadow is drawn while moving.
    w.SaveX1 = w.X1;
    w.SaveY1 = w.Y1;
    w.SaveX2 = w.X2;
    w.SaveY2 = w.Y2;
    screen_.Restore_Area(w.X1, w.Y1, w.X2, w.Y2, cells_);
  }

 private:
  static std::size_t Offset(int x, int y) {
    return static_cast<std::size_t>(((y - 1) * Columns + (x - 1)) * 2);
  }
  int Width() const { return w_.X2 - w_.X1 + 1; }
  int Depth() const { return w_.Y2 - w_.Y1 + 1; }

  PopupWindow& w_;
  screen::TextScreen& screen_;
  screen::AreaBuffer background_;
  screen::AreaBuffer cells_;
  std::size_t booked_ = 0;
  int cursor_col_ = 0, cursor_row_ = 0;
  std::uint8_t cursor_start_ = 0, cursor_end_ = 0;
};

bool PopupWindow::Memory_For_Move() {
  const int width = X2 - X1 + 1;
  const int depth = Y2 - Y1 + 1;
  const auto needed = static_cast<std::size_t>(2 * (Columns * Screen_Rows() + width * depth));
  if (services_.machine.heap().Max_Avail() >= needed) return true;
  for (int i = 0; i < 2; ++i) services_.screen.Beep(Short_Of_Memory_Hz[i], Short_Of_Memory_Ms[i]);
  return false;
}

bool PopupWindow::Fits_At(int x1, int y1) const {
  const int x2 = x1 + (X2 - X1);
  const int y2 = y1 + (Y2 - Y1);
  return x1 >= MoveArea.X1 && x2 <= MoveArea.X2 && y1 >= MoveArea.Y1 && y2 <= MoveArea.Y2;
}

void PopupWindow::Keyboard_Move() {
  if (!drawn_ || !Memory_For_Move()) return;
  Move move(*this);
  for (;;) {
    const InputEvent e = services_.input.Read_Event();
    int dx = 0, dy = 0;
    if (e == event::Enter || e == event::Esc) break;
    if (e == event::Up) dy = -1;
    if (e == event::Down) dy = 1;
    if (e == event::Left) dx = -1;
    if (e == event::Right) dx = 1;
    if ((dx != 0 || dy != 0) && Fits_At(X1 + dx, Y1 + dy)) move.To(X1 + dx, Y1 + dy);
  }
}

void PopupWindow::Mouse_Move(int column, int row) {
  InputReader& input = services_.input;
  if (!drawn_ || !Memory_For_Move()) {
    input.Wait_For_Release();
    return;
  }
  {
    Move move(*this);
    const int start_x1 = X1;
    const int start_y1 = Y1;
    while (input.Left_Button_Down()) {
      // Follow the pointer; each direction stops at the move area's edge on its own.
      const auto follow = [](int wanted, int lowest, int highest, int now) {
        return lowest <= highest ? std::clamp(wanted, lowest, highest) : now;
      };
      const int x1 = follow(start_x1 + input.Pointer_Column() - column, MoveArea.X1,
                            MoveArea.X2 - (X2 - X1), X1);
      const int y1 =
          follow(start_y1 + input.Pointer_Row() - row, MoveArea.Y1, MoveArea.Y2 - (Y2 - Y1), Y1);
      if (Fits_At(x1, y1)) move.To(x1, y1);
      services_.machine.Wait_For_Input();
    }
  }
  input.Wait_For_Release();
}

bool PopupWindow::Is_Close_Click(InputEvent event, int column, int row) const {
  return event == event::Left_Button && Is_Top_Line(column, row) && column == X1 + 3 && CloseIcon;
}

void PopupWindow::Window_Event(InputEvent& event, int& column, int& row) {
  if (event == MoveKey && Movable) {
    Keyboard_Move();
    return;
  }
  if (event != event::Left_Button || !Is_Top_Line(column, row)) return;
  if (Is_Close_Click(event, column, row)) {
    if (RemoveOnFree) Remove_Window();
    if (Waits_For_Release_After_Close()) services_.input.Wait_For_Release();
    event = event::Window_Closed;
  } else if (Movable) {
    Mouse_Move(column, row);
    event = event::Window_Moved;
  }
}

}  // namespace info
