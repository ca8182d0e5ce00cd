// How the door's picture goes to a caller's terminal: the stream every ANSI-BBS terminal shows
// the same, and the bell in it.
#pragma once

#include <string>

#include "frontend/core/ansi/presentation.h"
#include "frontend/core/ansi/renderer.h"

namespace frontend::door {

// The profile every ANSI-BBS terminal can show, whatever it does at the right margin.
core::Presentation Ansi_Bbs_Presentation();
// The profile of a terminal that answered as CTerm: what CTerm documents it shows and does, so
// that its caller sees the real glyphs and waits less.
core::Presentation Cterm_Presentation();

// The bell. A reader that draws BEL as a character (an art viewer) has drawn it in the cell at
// the cursor, so that cell is forgotten, and the next picture writes it again.
std::string Ring_Bell(core::TerminalState& shown, const core::Presentation& presentation);

}  // namespace frontend::door
