// The two cursor shapes the program sets: hidden (over the bottom two scan lines), and the two
// scan lines 5 and 6.
#pragma once

#include "screen/text_screen.h"

namespace shell {

inline void Cursor_Off(screen::TextScreen& screen) {
  screen.Set_Cursor_Lines(6, 7, /*hidden=*/true);
}

inline void Cursor_On(screen::TextScreen& screen) {
  screen.Set_Cursor_Lines(5, 6);
}

}  // namespace shell
