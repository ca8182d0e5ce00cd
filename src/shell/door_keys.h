// The keys of a door's caller whose terminal sends no Alt or F-key (or keeps them for itself):
// control characters that the program otherwise ignores stand for the commands, each only
// where its command acts; everywhere else they still do nothing.
//
//   main menu:   Ctrl-X Alt-X   Ctrl-A Alt-A   Ctrl-N Alt-N   Ctrl-R Alt-R   Ctrl-F F1
//   a form:      Ctrl-D Alt-D   Ctrl-E Alt-E   Ctrl-W F10     Ctrl-F F1
//   the viewer:  Ctrl-O F5 (zoom)   Ctrl-P Ctrl-F5 (move)   Ctrl-W F10 (close)
//
// Ctrl-H, I, J, M, Q and S are never taken: BackSpace, Tab, the line ends and flow control.
#pragma once

#include <string_view>

#include "info/input_events.h"
#include "screen/key_codes.h"
#include "text/cp437.h"

namespace shell {

enum class KeyPlace { Main_Menu, Form };

// The code of the command key `typed` stands for at `place`, or 0.
screen::KeyCode Door_Key(KeyPlace place, screen::KeyCode typed);
// The event a typed character stands for in the news and rules viewer (itself for none).
info::InputEvent Door_Viewer_Event(info::InputEvent typed);

// The one line that tells the caller, before the intro.
inline constexpr std::string_view Door_Keys_Line =
    "Ctrl for Alt: ^X ^A ^N ^R ^D ^E  Ctrl for F-keys: ^W=F10 ^F=F1 ^O=F5 ^P=Ctrl-F5"_cp437v;

}  // namespace shell
