// The plain console: a cursor that text is written at and moves on, and one text attribute,
// taken at start from the cell under the cursor with the blink bit cleared.
#pragma once

#include <string_view>

#include "screen/text_screen.h"

namespace screen {

class Console {
 public:
  explicit Console(TextScreen& screen);

  void Clr_Scr();
  void Goto_XY(int x, int y);
  void Text_Color(Colour fore);
  void Text_Background(Colour back);
  std::uint8_t Text_Attr() const { return attr_; }
  // Writes at the cursor and moves it on, wrapping at column 80 and scrolling at row 25.
  void Write(std::string_view text);
  void Write_Line(std::string_view text);

 private:
  void New_Line();

  TextScreen& screen_;
  std::uint8_t attr_;
};

}  // namespace screen
