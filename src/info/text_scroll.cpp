#include "info/text_scroll.h"

#include <algorithm>

namespace info {

namespace {

// The value a click on track cell p of t stands for, out of `extent`. Worked out in 64 bits: the
// product of a long file's line count and the cell overflows 32.
std::int32_t Track_Value(std::int32_t extent, int p, int t) {
  std::int64_t value = p == 1   ? 1
                       : p == t ? extent
                                : static_cast<std::int64_t>(extent) * p / std::max(t, 1);
  return static_cast<std::int32_t>(std::max<std::int64_t>(value, 1));
}

}  // namespace

bool TextScroll::Act(InputEvent e, int column, int row) {
  const std::int32_t top = Top;
  const std::int32_t left = Left;
  switch (e) {
    case event::Up:
    case event::Scroll_Up:
      if (Top > 1) --Top;
      break;
    case event::Down:
    case event::Scroll_Down:
      if (Top < Total) ++Top;
      break;
    // The wheel goes as far as the arrows would in three steps.
    case event::Wheel_Up:
      if (Top > 1) Top = std::max(Top - Wheel_Lines, 1);
      break;
    case event::Wheel_Down:
      if (Top < Total) Top = std::min(Top + Wheel_Lines, Total);
      break;
    case event::PgUp:
      if (Top > 1) Top = std::max(Top - Rows, 1);
      break;
    case event::PgDn:
      if (Top + Rows - 1 < Total) Top += Rows;
      break;
    case event::Ctrl_PgUp:
      Top = 1;
      break;
    case event::Ctrl_PgDn:
      // A text shorter than the window keeps its first line in the first row.
      Top = std::max(Total - Rows + 1, 1);
      break;
    case event::Left:
    case event::Scroll_Left:
      if (Left > 1) --Left;
      break;
    case event::Right:
    case event::Scroll_Right:
      if (Widest == 0 || Left < Widest) ++Left;
      break;
    case event::Home:
      Left = 1;
      break;
    case event::End: {
      const std::int32_t end = (Widest == 0 ? 255 : Widest) - (Columns - 1);
      if (Left < end) Left = end;
      break;
    }
    case event::Vertical_Track:
      Top = Track_Value(Total, column, row);
      break;
    case event::Horizontal_Track:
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
