/*
 * Moves the bar and the view of a list by plain arithmetic on entry numbers, without drawing. Act
 * changes the pick, and for paging the top as well, then leaves it to Keep_In_View to bring both
 * back into range.
 */
#include "review/list_place.h"

#include <algorithm>
#include <cstdint>

namespace review {

namespace e = info::event;

void ListPlace::Keep_In_View() {
  rows = std::max(rows, 1);
  if (pick < top) top = pick;
  // With 10 rows, top 1 and pick 12, top becomes 3, so that entries 3 to 12 show.
  if (pick > top + rows - 1) top = pick - rows + 1;
  top = std::max(1, std::min(top, std::max(count - rows + 1, 1)));
}

bool ListPlace::Act(info::InputEvent event, int column, int row) {
  if (count <= 0) return false;
  const int old_pick = pick;
  const int old_top = top;
  switch (event) {
    case e::Up:
    case e::Left:
      pick = pick > 1 ? pick - 1 : count;
      break;
    case e::Down:
    case e::Right:
    case ' ':
      pick = pick < count ? pick + 1 : 1;
      break;
    case e::Scroll_Up:
    case e::Wheel_Up:
      pick = std::max(pick - 1, 1);
      break;
    case e::Scroll_Down:
    case e::Wheel_Down:
      pick = std::min(pick + 1, count);
      break;
    case e::Home:
    case e::Ctrl_PgUp:
      pick = 1;
      break;
    case e::End:
    case e::Ctrl_PgDn:
    case e::Esc:
      pick = count;
      break;
    case e::PgUp:
      pick = std::max(pick - rows, 1);
      top = std::max(top - rows, 1);
      break;
    case e::PgDn:
      pick = std::min(pick + rows, count);
      // This may run past the last full page; Keep_In_View pulls it back.
      top += rows;
      break;
    case e::Vertical_Track: {
      // As the viewer's track: the first and last cells are the ends.
      const int t = std::max(row, 1);
      // Cell 5 of 20 in a list of 100 picks entry 25. The product is taken in 64 bits so that a
      // long list cannot overflow it.
      pick = column <= 1   ? 1
             : column >= t ? count
                           : static_cast<int>(std::int64_t{count} * column / t);
      // In a short list the division can give 0: 3 entries, cell 2 of 20.
      pick = std::max(pick, 1);
      break;
    }
    default:
      return false;
  }
  Keep_In_View();
  return pick != old_pick || top != old_top;
}

}  // namespace review
