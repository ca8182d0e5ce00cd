// Where the light bar stands in a list longer than its window, and how the menu's and the
// viewer's keys move it: Up and Down (and Left, Right, Space) step and wrap round as on the main
// menu, Home and End go to the ends, PgUp and PgDn by a window's rows, Esc to the last entry as
// on the main menu; the wheel and the scroll bar's arrows step without wrapping, a click on its
// track jumps there.
#pragma once

#include "info/input_events.h"

namespace review {

struct ListPlace {
  int count = 0;  // entries, numbered from 1
  int rows = 1;   // rows of the window that show entries
  int top = 1;    // the entry in the first row
  int pick = 1;   // the highlighted entry

  // Acts on one event; for a track click `column` is the clicked cell (1..t) and `row` the cells
  // t. True when the bar or the view moved.
  bool Act(info::InputEvent e, int column, int row);
  // Moves the view, as little as it can, so that the bar is in it.
  void Keep_In_View();
  // The entry shown in row r (1..rows); 0 for a row below the last entry.
  int Entry_At(int r) const { return top + r - 1 <= count ? top + r - 1 : 0; }
};

}  // namespace review
