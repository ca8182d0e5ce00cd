// A machine with a patterned screen and the services a pop-up window draws with.
#pragma once

#include <gtest/gtest.h>

#include "info/input_events.h"
#include "info/popup_window.h"
#include "pc/machine.h"
#include "screen/console.h"
#include "screen/text_screen.h"
#include "support/rig.h"
#include "support/screen_match.h"

namespace test {

struct WindowFixture : testing::Test {
  Rig rig;
  pc::Machine& m = rig.machine;
  ScriptHost& script = rig.script;
  screen::TextScreen screen{m};
  screen::Console console{screen};
  info::InputReader input{m};
  info::WindowServices services{m, screen, console, input};
  pc::Video::Page backdrop{};

  WindowFixture() {
    // Every cell different from its neighbours, so any cell put back wrongly shows.
    for (int i = 0; i < pc::Video::Page_Bytes; i += 2) {
      backdrop[i] = static_cast<std::uint8_t>('!' + (i / 2) % 90);
      backdrop[i + 1] = static_cast<std::uint8_t>(1 + (i / 2) % 127);
    }
    m.video().Write_Page(backdrop);
    m.video().Set_Cursor_Position(4, 2);
    m.video().Set_Cursor_Type(6, 7);
  }

  std::uint8_t Char(int x, int y) const { return m.video().Char_At(x - 1, y - 1); }
  std::uint8_t Attr(int x, int y) const { return m.video().Attr_At(x - 1, y - 1); }
  std::uint8_t Backdrop_Char(int x, int y) const { return backdrop[((y - 1) * 80 + x - 1) * 2]; }
  std::uint8_t Backdrop_Attr(int x, int y) const {
    return backdrop[((y - 1) * 80 + x - 1) * 2 + 1];
  }
  // The cells of the screen that differ from the backdrop, as a count.
  int Changed_Cells() const {
    int n = 0;
    for (int i = 0; i < pc::Video::Page_Bytes; i += 2)
      if (m.video().Text_Page()[i] != backdrop[i] ||
          m.video().Text_Page()[i + 1] != backdrop[i + 1])
        ++n;
    return n;
  }
};

}  // namespace test
