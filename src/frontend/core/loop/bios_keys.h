// A key with modifiers, as a PC keyboard's BIOS stores it: the translation tables of an enhanced
// keyboard, where Alt wins over Ctrl and Ctrl over Shift.
#pragma once

#include <cstdint>
#include <optional>

#include "frontend/core/loop/host_events.h"

namespace frontend::core {

// Modifier bits as terminals encode them (their parameter is 1 + these bits).
namespace modifier {
inline constexpr unsigned Shift = 1;
inline constexpr unsigned Alt = 2;
inline constexpr unsigned Ctrl = 4;
inline constexpr unsigned Meta = 8;  // counted as Alt
}  // namespace modifier

enum class NamedKey : std::uint8_t {
  Home,
  Up,
  PgUp,
  Left,
  Right,
  End,
  Down,
  PgDn,
  Ins,
  Del,  // the grey keys
  Tab,
  Enter,
  Esc,
  BackSpace,
};

// The shift-flags byte for these modifiers.
std::uint8_t Shift_Flags(unsigned modifiers);

KeyEvent Bios_Key(NamedKey key, unsigned modifiers);
// F1..F12.
KeyEvent Function_Key(int n, unsigned modifiers);
// A character typed with modifiers: ASCII by its key on a US keyboard, other characters by
// their code page 437 code (none when the character has no code, or comes with Alt or Ctrl).
std::optional<KeyEvent> Character_Key(char32_t c, unsigned modifiers);
// A control byte 0..31 or 127 as a terminal sends it for Ctrl with a key (or Tab, Enter, ...).
KeyEvent Control_Byte(std::uint8_t byte);

}  // namespace frontend::core
