// The two cursor shapes the program sets through the BIOS: hidden, and two scan lines high.
#pragma once

#include "pc/video.h"

namespace shell {

inline void Cursor_Off(pc::Video& video) {
  pc::Registers r;
  r.ax = 0x0100;
  r.cx = 0x2607;  // start line 26h: bit 5 hides the cursor
  video.Int10(r);
}

inline void Cursor_On(pc::Video& video) {
  pc::Registers r;
  r.ax = 0x0100;
  r.cx = 0x0506;
  video.Int10(r);
}

}  // namespace shell
