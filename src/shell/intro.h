// The start of every run: the check for an EGA or VGA adapter (without one the program ends
// with a message screen), two lines of intro with speaker sweeps, and the program's own font.
#pragma once

#include <string_view>

#include "pc/machine.h"
#include "screen/console.h"
#include "screen/text_screen.h"
#include "shell/character_font.h"

namespace shell {

struct IntroServices {
  pc::Machine& machine;
  screen::TextScreen& screen;
  screen::Console& console;
  CharacterFont& font;
  // A line of the run's own shown at the top of the screen as the intro begins; none if empty.
  std::string_view notice = {};
};

// Returns only with an EGA or VGA present, the custom font loaded and the cursor visible;
// otherwise ends the program with exit code 0.
void Run_Intro(const IntroServices& s);

}  // namespace shell
