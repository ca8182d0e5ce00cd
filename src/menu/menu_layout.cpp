/*
 * Turns a caller's MenuRecord into a MenuLayout that fits an 80 by 25 screen. Lay_Out_Menu
 * corrects the prefix style, adds prefixes, settles the topic width and columns, then places the
 * box; each stage uses the results of the one before. Topic_Column and Topic_Row later derive
 * positions from the stored result, so their arithmetic must match the box size computed here.
 */
#include "menu/menu_layout.h"

#include <algorithm>
#include <string>

#include "text/bounded.h"

namespace menu {

namespace {

constexpr int Screen_Rows = 25;
constexpr int Screen_Columns = 80;

// Extra width the frame style adds to the box: both sides, the bar's one, or sides and shadow.
int Frame_Width(int style) {
  if (style >= 1 && style <= 4) return 2;
  if (style == 5) return 1;
  if (style >= 6 && style <= 9) return 3;
  return 0;
}

int Frame_Rows(int style) {
  if (style == 0) return 0;
  return style <= 5 ? 2 : 3;
}

// The order matters: 12 numbered topics become lettered, while 30 pass through letters to no
// prefix, since letters end at 26. Raising TopicsPerRow to 1 also keeps the later divisions from
// dividing by zero.
void Correct_Prefix_Style(MenuRecord& r) {
  if (r.TopicsPerRow < 1) r.TopicsPerRow = 1;
  if (r.TopicCount == 10 && r.KeyPrefix == Number_Prefix) r.KeyPrefix = Function_Key_Prefix;
  if (r.TopicCount > 10 && (r.KeyPrefix == Number_Prefix || r.KeyPrefix == Function_Key_Prefix))
    r.KeyPrefix = Letter_Prefix;
  if (r.KeyPrefix > Capital_Letter_Prefix || r.TopicCount > 26) r.KeyPrefix = No_Prefix;
}

std::string Prefix_For(const MenuRecord& r, int n) {
  std::string prefix;
  switch (r.KeyPrefix) {
    case Number_Prefix:
      prefix = std::to_string(n);
      break;
    case Letter_Prefix:
      prefix = static_cast<char>('A' + n - 1);
      break;
    case Function_Key_Prefix:
      prefix = 'F';
      prefix += std::to_string(n);
      // With ten topics the one-digit keys get a second blank so that all texts line up.
      if (r.TopicCount == 10 && n < 10) prefix += ' ';
      break;
    default:
      return prefix;
  }
  prefix += ' ';
  return prefix;
}

}  // namespace

// Each column takes width + 1 cells, the extra one for the mark. With Column 20, SideGap 5, width
// 12, a frame and 3 per row, topic 5 is in column 2 and starts at 20 + 5 + 13 + 1 + 1 = 40.
int MenuLayout::Topic_Column(int n) const {
  const int per_row = record.TopicsPerRow;
  int c = n % per_row;
  if (c == 0) c = per_row;
  return record.Column + record.SideGap + (width + 1) * (c - 1) + 1 + (record.FrameStyle > 0);
}

int MenuLayout::Topic_Row(int n) const {
  const int per_row = record.TopicsPerRow;
  return record.Row + n / per_row + (n % per_row != 0) + heading_rows - (record.FrameStyle == 0);
}

MenuLayout Lay_Out_Menu(MenuRecord r) {
  MenuLayout out;
  r.TopicCount = std::clamp<std::int16_t>(r.TopicCount, 1, Max_Topics);
  Correct_Prefix_Style(r);
  for (int n = 1; n <= r.TopicCount; ++n)
    r.Topics[n - 1] = text::Cut(Prefix_For(r, n) + r.Topics[n - 1], Topic_Length);

  int w = 0;
  for (int n = 1; n <= r.TopicCount; ++n) w = std::max(w, static_cast<int>(r.Topics[n - 1].size()));

  if (r.FrameStyle > 9) r.FrameStyle = 0;
  const int limit = Screen_Columns - 1 - 2 * r.SideGap - Frame_Width(r.FrameStyle);
  int per_row = r.TopicsPerRow;
  if (per_row * (w + 1) > limit) {
    // Losing up to three characters per topic is preferred to losing a column. With limit 68 and 3
    // per row, width 23 shrinks to 68 / 3 - 1 = 21, but width 30 keeps its length and drops to 2
    // per row.
    if (per_row * (w - 2) <= limit) {
      w = limit / per_row - 1;
    } else {
      while (per_row > 0 && per_row * (w + 1) > limit) --per_row;
      if (per_row == 0) {
        w = limit - 1;
        per_row = 1;
      }
    }
  }
  // A large SideGap can make limit negative, and w with it.
  w = std::max(w, 0);
  r.TopicsPerRow = static_cast<std::uint8_t>(per_row);
  for (int n = 1; n <= r.TopicCount; ++n) r.Topics[n - 1] = text::Fit(r.Topics[n - 1], w);

  const int box_width = 2 * r.SideGap + per_row * (w + 1) + Frame_Width(r.FrameStyle);
  int column = r.Column;
  if (column == 0) column = std::max(1, (Screen_Columns - box_width) / 2);
  if (column + box_width < Screen_Columns) {
    out.x2 = column + box_width;
  } else {
    out.x2 = Screen_Columns;
    column = std::max(1, Screen_Columns + 1 - box_width);
  }
  r.Column = static_cast<std::uint8_t>(column);

  const int lines = r.TopicCount / per_row + (r.TopicCount % per_row != 0);
  const int frame_rows = Frame_Rows(r.FrameStyle);
  const bool titled = !r.Title1.empty() || !r.Title2.empty();
  int hh = !r.Title1.empty() + !r.Title2.empty() + titled + (r.FrameStyle == 5);
  int height = frame_rows + lines + hh + (hh > 0);
  if (height > Screen_Rows) {
    // Topics that don't fit are dropped from the end: style 5 with one title and one topic per row
    // leaves 25 - 2 - 3 - 1 = 19 lines, so 30 topics become 19.
    const int fitting_lines = Screen_Rows - frame_rows - hh - (hh > 0);
    r.TopicCount = static_cast<std::int16_t>(per_row * std::max(fitting_lines, 1));
    height = Screen_Rows;
  }
  int row = r.Row;
  if (row == 0) row = (Screen_Rows - height) / 2 + 1;
  // A box given too low a row is moved up to end on the last row.
  if (row + height - 1 > Screen_Rows) row = Screen_Rows - height + 1;
  r.Row = static_cast<std::uint8_t>(row);
  out.y2 = r.FrameStyle > 4 ? row + height - 2 : row + height - 1;

  out.width = w;
  out.heading_rows = hh;
  out.record = std::move(r);
  return out;
}

}  // namespace menu
