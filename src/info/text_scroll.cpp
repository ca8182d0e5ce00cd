#include "info/text_scroll.h"

#include <algorithm>

namespace info {

namespace {

// The events the viewer browses with.
enum : std::uint16_t {
  Home = 327,
  Up = 328,
  Page_Up = 329,
  Left_Arrow = 331,
  Right_Arrow = 333,
  End = 335,
  Down = 336,
  Page_Down = 337,
  Ctrl_Page_Down = 374,
  Ctrl_Page_Up = 388,
  Up_Arrow_Clicked = 610,
  Down_Arrow_Clicked = 611,
  Left_Arrow_Clicked = 612,
  Right_Arrow_Clicked = 613,
  Vertical_Track_Clicked = 614,
  Horizontal_Track_Clicked = 615,
};

// The value a click on track cell p of t stands for, out of `extent`. Worked out in 64 bits: the
// product of a long file's line count and the cell overflows 32.
std::int32_t Track_Value(std::int32_t extent, int p, int t) {
  std::int64_t value = p == 1   ? 1
                       : p == t ? extent
                                : static_cast<std::int64_t>(extent) * p / std::max(t, 1);
  return static_cast<std::int32_t>(std::max<std::int64_t>(value, 1));
}

}  // namespace

bool TextScroll::Act(std::uint16_t event, int column, int row) {
  const std::int32_t top = Top;
  const std::int32_t left = Left;
  switch (event) {
    case Up:
    case Up_Arrow_Clicked:
      if (Top > 1) --Top;
      break;
    case Down:
    case Down_Arrow_Clicked:
      if (Top < Total) ++Top;
      break;
    case Page_Up:
      if (Top > 1) Top = std::max(Top - Rows, 1);
      break;
    case Page_Down:
      if (Top + Rows - 1 < Total) Top += Rows;
      break;
    case Ctrl_Page_Up:
      Top = 1;
      break;
    case Ctrl_Page_Down:
      // A text shorter than the window keeps its first line in the first row.
      Top = std::max(Total - Rows + 1, 1);
      break;
    case Left_Arrow:
    case Left_Arrow_Clicked:
      if (Left > 1) --Left;
      break;
    case Right_Arrow:
    case Right_Arrow_Clicked:
      if (Widest == 0 || Left < Widest) ++Left;
      break;
    case Home:
      Left = 1;
      break;
    case End: {
      const std::int32_t end = (Widest == 0 ? 255 : Widest) - (Columns - 1);
      if (Left < end) Left = end;
      break;
    }
    case Vertical_Track_Clicked:
      Top = Track_Value(Total, column, row);
      break;
    case Horizontal_Track_Clicked:
      Left = Track_Value(Widest, column, row);
      break;
    default:
      break;
  }
  return Top != top || Left != left;
}

std::string Row_Text(TextList& lines, const TextScroll& at, int r) {
  std::string row(at.Columns, ' ');
  const std::optional<std::string_view> line = lines.Line(r + at.Top - 1);
  if (line && static_cast<std::int64_t>(line->size()) >= at.Left) {
    const std::string_view shown = line->substr(static_cast<std::size_t>(at.Left - 1), at.Columns);
    row.replace(0, shown.size(), shown);
  }
  return row;
}

}  // namespace info
