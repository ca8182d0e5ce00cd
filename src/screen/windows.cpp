/*
 * Keeps open windows as a stack. Open_Window saves the cells and cursor beneath before drawing,
 * and Close_Window undoes the newest window. A save may contain parts of older windows, so they
 * have to be closed in reverse order, which the stack ensures.
 */
#include "screen/windows.h"

#include <algorithm>

namespace screen {

bool Windows::Open_Window(int x1, int y1, int x2, int y2, Colour f, Colour b, std::uint8_t style) {
  if (Open_Count() >= Max_Nested) return false;
  const bool shadow = style >= 5 && style <= 9;
  const std::uint8_t frame = shadow ? static_cast<std::uint8_t>(style - 5) : style;

  Saved saved;
  // The shadow widens the saved area by a column on the left and a row below: x1 = 10 and y2 = 20
  // save from column 9 down to row 21.
  saved.x1 = std::max(1, shadow ? x1 - 1 : x1);
  saved.y1 = y1;
  saved.x2 = std::min(TextScreen::Columns, x2);
  saved.y2 = std::min(TextScreen::Rows, shadow ? y2 + 1 : y2);
  const auto bytes =
      static_cast<std::size_t>(2 * (saved.x2 - saved.x1 + 1) * (saved.y2 - saved.y1 + 1));
  // Booked before anything is saved or drawn, so a refusal leaves the screen and the stack as they
  // were.
  if (!heap_.Allocate(bytes)) return false;
  screen_.Save_Area(saved.x1, saved.y1, saved.x2, saved.y2, saved.cells);
  saved.cursor = screen_.Save_Cursor();
  stack_.push_back(std::move(saved));

  screen_.Fill_Frame(x1, y1, x2, y2, f, b, frame);
  if (shadow) {
    const std::uint8_t attr = Attribute(8, 0);
    for (int y = y1 + 1; y <= y2 + 1; ++y) screen_.Put_Cell(x1 - 1, y, 219, attr);
    for (int x = x1 - 1; x <= x2 - 1; ++x) screen_.Put_Cell(x, y2 + 1, 219, attr);
  }
  return true;
}

void Windows::Close_Window() {
  if (stack_.empty()) return;
  Saved saved = std::move(stack_.back());
  stack_.pop_back();
  screen_.Restore_Area(saved.x1, saved.y1, saved.x2, saved.y2, saved.cells);
  heap_.Release(saved.cells.size());
  screen_.Restore_Cursor(saved.cursor);
}

}  // namespace screen
