// Reads what a terminal type's terminfo entry says about erasing and repeating.
#pragma once

#include <string>

#include "frontend/terminal/terminal_profile.h"

namespace frontend::terminal {

// All false when the type is empty or has no entry.
TerminfoFacts Read_Terminfo(const std::string& term);

}  // namespace frontend::terminal
