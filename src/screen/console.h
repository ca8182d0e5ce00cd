// The plain console: a cursor that text is written at and moves on, and one text attribute,
// taken at start from the cell under the cursor with the blink bit cleared. Output goes to an
// output area, the whole screen unless a window's interior was made the area; positions and the
// cursor are then relative to it, and text wraps and scrolls inside it.
#pragma once

#include <string_view>

#include "screen/text_screen.h"

namespace screen {

// An output area in screen cells, corners included.
struct OutputArea {
  int x1 = 1, y1 = 1, x2 = TextScreen::Columns, y2 = TextScreen::Rows;
  bool operator==(const OutputArea&) const = default;
};

class Console {
 public:
  explicit Console(TextScreen& screen);

  // Makes this rectangle the output area; a rectangle that is not on the screen is ignored.
  // The cursor stays where it is.
  void Set_Output_Area(int x1, int y1, int x2, int y2);
  void Set_Output_Area(const OutputArea& area) {
    Set_Output_Area(area.x1, area.y1, area.x2, area.y2);
  }
  OutputArea Output_Area() const { return area_; }

  // Clears the output area and puts the cursor at its top-left cell.
  void Clr_Scr();
  // Relative to the output area; a place outside it is ignored.
  void Goto_XY(int x, int y);
  int Where_X() const;
  int Where_Y() const;
  void Text_Color(Colour fore);
  void Text_Background(Colour back);
  std::uint8_t Text_Attr() const { return attr_; }
  // Writes at the cursor and moves it on, wrapping at the area's right edge and scrolling the
  // area at its bottom row.
  void Write(std::string_view text);
  void Write_Line(std::string_view text);

 private:
  void New_Line();

  TextScreen& screen_;
  std::uint8_t attr_;
  OutputArea area_;
};

}  // namespace screen
