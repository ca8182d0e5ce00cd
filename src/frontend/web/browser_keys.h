// Keys from the browser to the PC: a KeyboardEvent's `code` and `key`, with the modifiers held,
// turned into BIOS (scan code, character) words through the terminal's key model, so the page
// gives the same codes as the terminal and the window for the same keys.
//
// `key` says what the key means on the applicant's layout and with Num Lock as it is, so named
// keys and typed characters go by it; `code` (the key's place on a US keyboard) stands in for a
// character that Alt turned into another one, as the Option key does on a Mac.
#pragma once

#include <optional>
#include <string_view>

#include "frontend/core/loop/host_events.h"

namespace frontend::web {

// The modifiers as the page passes them: the terminal model's bits, and two of the browser's.
namespace browser_modifier {
inline constexpr unsigned Shift = 1;
inline constexpr unsigned Alt = 2;
inline constexpr unsigned Ctrl = 4;
// Command or Windows: the browser's and the system's shortcuts, never the program's.
inline constexpr unsigned Meta = 8;
// AltGr typed the key's character; the Ctrl and Alt it may report with it are not held.
inline constexpr unsigned Alt_Graph = 16;
}  // namespace browser_modifier

// The key for a key press; none for keys the program has no use for and keys the browser keeps
// (F11, its full screen, and F12, its tools; anything with Command or Windows held). The page
// keeps every key that gives one from the browser, and leaves the others to it.
std::optional<core::KeyEvent> Key_Of_Browser(std::string_view code, std::string_view key,
                                             unsigned modifiers);

}  // namespace frontend::web
