/*
 * Writes text at the screen's cursor inside an output area, wrapping at its right edge and
 * scrolling at its bottom. The cursor is kept by the screen, not here, so each call reads it
 * afresh and puts it back when done; the console itself holds only the area and the current
 * colours.
 */
#include "screen/console.h"

namespace screen {

Console::Console(TextScreen& screen) : screen_(screen) {
  const CursorState c = screen.Read_Cursor();
  // Takes over the colours under the cursor without bit 7, the blink bit of a text attribute.
  attr_ = screen.Attr_At(c.x, c.y) & 0x7F;
}

// An area that is reversed or leaves the screen is ignored and the old one stays in force.
void Console::Set_Output_Area(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > TextScreen::Columns || y2 > TextScreen::Rows || x1 > x2 || y1 > y2)
    return;
  area_ = {x1, y1, x2, y2};
}

void Console::Clr_Scr() {
  for (int y = area_.y1; y <= area_.y2; ++y)
    for (int x = area_.x1; x <= area_.x2; ++x) screen_.Put_Cell(x, y, ' ', attr_);
  screen_.Move_Cursor(area_.x1, area_.y1);
}

void Console::Goto_XY(int x, int y) {
  const int col = area_.x1 + x - 1;
  const int row = area_.y1 + y - 1;
  // A position outside the area leaves the cursor where it was.
  if (x < 1 || y < 1 || col > area_.x2 || row > area_.y2) return;
  screen_.Move_Cursor(col, row);
}

int Console::Where_X() const {
  return screen_.Read_Cursor().x - area_.x1 + 1;
}

int Console::Where_Y() const {
  return screen_.Read_Cursor().y - area_.y1 + 1;
}

void Console::Text_Color(Colour fore) {
  attr_ = static_cast<std::uint8_t>((attr_ & 0x70) | (fore & 0x0F));
}

void Console::Text_Background(Colour back) {
  // Only three bits are kept for the background, so bit 7 stays clear.
  attr_ = static_cast<std::uint8_t>((attr_ & 0x0F) | ((back & 0x07) << 4));
}

void Console::Write(std::string_view text) {
  CursorState c = screen_.Read_Cursor();
  for (char ch : text) {
    screen_.Put_Cell(c.x, c.y, static_cast<std::uint8_t>(ch), attr_);
    // Wraps as soon as the last column is filled, not at the next character. New_Line may scroll,
    // so the cursor is read again afterwards.
    if (++c.x > area_.x2) {
      screen_.Move_Cursor(area_.x1, c.y);
      New_Line();
      c = screen_.Read_Cursor();
    }
  }
  screen_.Move_Cursor(c.x, c.y);
}

void Console::Write_Line(std::string_view text) {
  Write(text);
  const CursorState c = screen_.Read_Cursor();
  screen_.Move_Cursor(area_.x1, c.y);
  New_Line();
}

void Console::New_Line() {
  const CursorState c = screen_.Read_Cursor();
  if (c.y < area_.y2) {
    screen_.Move_Cursor(area_.x1, c.y + 1);
    return;
  }
  // Scrolls by copying all rows but the first up by one. An area of a single row has nothing to
  // copy and is only blanked.
  if (area_.y2 > area_.y1) {
    AreaBuffer rows;
    screen_.Save_Area(area_.x1, area_.y1 + 1, area_.x2, area_.y2, rows);
    screen_.Restore_Area(area_.x1, area_.y1, area_.x2, area_.y2 - 1, rows);
  }
  for (int x = area_.x1; x <= area_.x2; ++x) screen_.Put_Cell(x, area_.y2, ' ', attr_);
  screen_.Move_Cursor(area_.x1, area_.y2);
}

}  // namespace screen
