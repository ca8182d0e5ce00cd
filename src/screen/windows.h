// Save-under windows: a framed area drawn over the screen and taken away again, nested up to 10
// deep. Styles 5..9 are frames 0..4 with a shadow of dark-grey blocks one column left and one
// row below.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/heap.h"
#include "screen/text_screen.h"

namespace screen {

class Windows {
 public:
  static constexpr int Max_Nested = 10;

  // Each window's save area is booked in `heap` while it is open.
  Windows(TextScreen& screen, pc::Heap& heap) : screen_(screen), heap_(heap) {}

  // False, with nothing drawn, when 10 windows are open or the save area does not fit in memory.
  bool Open_Window(int x1, int y1, int x2, int y2, Colour f, Colour b, std::uint8_t style);
  // Puts back the cells, cursor place and cursor shape the newest window covered.
  void Close_Window();
  int Open_Count() const { return static_cast<int>(stack_.size()); }

 private:
  struct Saved {
    int x1, y1, x2, y2;
    AreaBuffer cells;
    SavedCursor cursor;
  };

  TextScreen& screen_;
  pc::Heap& heap_;
  std::vector<Saved> stack_;
};

}  // namespace screen
