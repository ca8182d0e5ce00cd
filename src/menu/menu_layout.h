// Where a menu's topics go: prefixes, the common width, the box and each topic's place.
#pragma once

#include "menu/menu_record.h"

namespace menu {

struct MenuLayout {
  MenuRecord record;  // the adjusted copy: prefixed, fitted topics; corrected settings
  int width = 0;      // W: every topic's length
  int x2 = 0, y2 = 0;
  int heading_rows = 0;  // Hh
  int column() const { return record.Column; }
  int row() const { return record.Row; }

  // Screen column and row of topic n's first character (the mark stands one column left).
  int Topic_Column(int n) const;
  int Topic_Row(int n) const;
};

MenuLayout Lay_Out_Menu(MenuRecord record);

}  // namespace menu
