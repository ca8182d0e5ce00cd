// Reads what a terminal type's terminfo entry says: whether it places the cursor as the program
// does, and what it has for erasing and repeating.
#pragma once

#include <string>
#include <string_view>

#include "frontend/terminal/terminal_profile.h"

namespace frontend::terminal {

// Whether `cup`, given row and column from 0, gives what the program sends: CSI row+1 ; column+1
// H (CSI as ESC [ or its 8-bit form, padding ignored).
bool Is_Ansi_Cursor_Address(std::string_view cup_template);

// Nothing found (all false) when the type is empty or has no entry. Terminfo's names are exact,
// but a TERM in capitals (DUMB, VT52) means the same terminal to whoever set it: a name with no
// entry of its own is looked up in lower case too.
TerminfoFacts Read_Terminfo(const std::string& term);

}  // namespace frontend::terminal
