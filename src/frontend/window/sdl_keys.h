// Keys from the window system to the PC: SDL's key presses and typed text turned into BIOS
// (scan code, character) words and shift flags through the terminal's key model, so both
// front-ends give the same codes for the same keys.
//
// A key that types a character arrives twice, as a press and as text; the text is the one
// taken (it knows the keyboard layout), unless Ctrl or Alt is held, when the press is: the
// window system types nothing the BIOS would take with those held.
#pragma once

#include <SDL.h>

#include <optional>
#include <string_view>
#include <vector>

#include "frontend/core/loop/host_events.h"

namespace frontend::window {

// The terminal key model's modifier bits for SDL's modifier state.
unsigned Modifiers_Of(std::uint16_t sdl_mod);

// The key for a press; none for keys that type text (see above) and keys the PC has no use for.
std::optional<core::KeyEvent> Key_Of_Press(const SDL_Keysym& key);

// The keys for typed text (UTF-8), each character by its code page 437 code; characters with
// no code are left out. Text typed while Ctrl or Alt is held is left out too.
std::vector<core::KeyEvent> Keys_Of_Text(std::string_view utf8, std::uint16_t sdl_mod);

}  // namespace frontend::window
