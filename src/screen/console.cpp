#include "screen/console.h"

namespace screen {

Console::Console(TextScreen& screen) : screen_(screen) {
  const CursorState c = screen.Read_Cursor();
  attr_ = screen.Attr_At(c.x, c.y) & 0x7F;
}

void Console::Clr_Scr() {
  for (int y = 1; y <= TextScreen::Rows; ++y)
    for (int x = 1; x <= TextScreen::Columns; ++x) screen_.Put_Cell(x, y, ' ', attr_);
  screen_.Move_Cursor(1, 1);
}

void Console::Goto_XY(int x, int y) {
  screen_.Move_Cursor(x, y);
}

void Console::Text_Color(Colour fore) {
  attr_ = static_cast<std::uint8_t>((attr_ & 0x70) | (fore & 0x0F));
}

void Console::Text_Background(Colour back) {
  attr_ = static_cast<std::uint8_t>((attr_ & 0x0F) | ((back & 0x07) << 4));
}

void Console::Write(std::string_view text) {
  CursorState c = screen_.Read_Cursor();
  for (char ch : text) {
    screen_.Put_Cell(c.x, c.y, static_cast<std::uint8_t>(ch), attr_);
    if (++c.x > TextScreen::Columns) {
      screen_.Move_Cursor(1, c.y);
      New_Line();
      c = screen_.Read_Cursor();
    }
  }
  screen_.Move_Cursor(c.x, c.y);
}

void Console::Write_Line(std::string_view text) {
  Write(text);
  const CursorState c = screen_.Read_Cursor();
  screen_.Move_Cursor(1, c.y);
  New_Line();
}

void Console::New_Line() {
  const CursorState c = screen_.Read_Cursor();
  if (c.y < TextScreen::Rows) {
    screen_.Move_Cursor(1, c.y + 1);
    return;
  }
  AreaBuffer rows;
  screen_.Save_Area(1, 2, TextScreen::Columns, TextScreen::Rows, rows);
  screen_.Restore_Area(1, 1, TextScreen::Columns, TextScreen::Rows - 1, rows);
  for (int x = 1; x <= TextScreen::Columns; ++x) screen_.Put_Cell(x, TextScreen::Rows, ' ', attr_);
  screen_.Move_Cursor(1, TextScreen::Rows);
}

}  // namespace screen
