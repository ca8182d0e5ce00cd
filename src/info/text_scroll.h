// Where the text viewer stands in its text, how its keys and scroll-bar clicks move it, and
// what one row of its window shows.
#pragma once

#include <cstdint>
#include <string>

#include "info/input_events.h"
#include "info/text_list.h"

namespace info {

struct TextScroll {
  // Lines one notch of the mouse wheel scrolls.
  static constexpr std::int32_t Wheel_Lines = 3;

  std::int32_t Top = 1;      // the line in the first row
  std::int32_t Total = 1;    // lines in the text
  std::int32_t Left = 1;     // the first character shown in each row
  std::int32_t Widest = 80;  // the longest line
  std::uint16_t Rows = 0;    // rows inside the window
  std::uint8_t Columns = 0;  // columns inside the window

  // Acts on one browse event; for a track click `column` is the clicked track cell (1..t) and
  // `row` the number of track cells t. True when the rows need painting again.
  bool Act(InputEvent e, int column, int row);
};

// Row r (1..Rows) of the window: the characters Left.. of its line, blanks where the line ends
// or where there is no line, exactly Columns of them.
std::string Row_Text(TextList& lines, const TextScroll& at, int r);

}  // namespace info
