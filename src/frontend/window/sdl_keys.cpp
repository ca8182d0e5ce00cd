/*
 * Translates SDL key presses and typed text into the PC's key events. Key_Of_Press tries named
 * keys, then function keys, then characters held with Ctrl or Alt, and gives none for the rest.
 * Keys_Of_Text takes those plain characters from the text SDL sends, and drops text under Ctrl or
 * Alt. Both use the same modifier test, so a character is not taken twice; a change to one side
 * needs the matching change to the other.
 */
#include "frontend/window/sdl_keys.h"

#include "frontend/core/loop/bios_keys.h"
#include "text/cp437.h"

namespace frontend::window {

namespace {

namespace core = frontend::core;
using core::NamedKey;

bool Ctrl_Or_Alt(unsigned modifiers) {
  return (modifiers & (core::modifier::Ctrl | core::modifier::Alt)) != 0;
}

// The grey keys, and the keypad's with Num Lock off, which the BIOS reads as the same keys.
std::optional<core::NamedKey> Named_Key(const SDL_Keysym& key, bool num_lock) {
  // These count whatever Num Lock says, the keypad's Enter included.
  switch (key.scancode) {
    case SDL_SCANCODE_HOME:
      return core::NamedKey::Home;
    case SDL_SCANCODE_UP:
      return core::NamedKey::Up;
    case SDL_SCANCODE_PAGEUP:
      return core::NamedKey::PgUp;
    case SDL_SCANCODE_LEFT:
      return core::NamedKey::Left;
    case SDL_SCANCODE_RIGHT:
      return core::NamedKey::Right;
    case SDL_SCANCODE_END:
      return core::NamedKey::End;
    case SDL_SCANCODE_DOWN:
      return core::NamedKey::Down;
    case SDL_SCANCODE_PAGEDOWN:
      return core::NamedKey::PgDn;
    case SDL_SCANCODE_INSERT:
      return core::NamedKey::Ins;
    case SDL_SCANCODE_DELETE:
      return core::NamedKey::Del;
    case SDL_SCANCODE_TAB:
      return core::NamedKey::Tab;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return core::NamedKey::Enter;
    case SDL_SCANCODE_ESCAPE:
      return core::NamedKey::Esc;
    case SDL_SCANCODE_BACKSPACE:
      return core::NamedKey::BackSpace;
    default:
      break;
  }
  // With Num Lock on, the keypad's digits and point type characters, so they are left to
  // Keys_Of_Text.
  if (num_lock) return std::nullopt;
  switch (key.scancode) {
    case SDL_SCANCODE_KP_7:
      return core::NamedKey::Home;
    case SDL_SCANCODE_KP_8:
      return core::NamedKey::Up;
    case SDL_SCANCODE_KP_9:
      return core::NamedKey::PgUp;
    case SDL_SCANCODE_KP_4:
      return core::NamedKey::Left;
    case SDL_SCANCODE_KP_6:
      return core::NamedKey::Right;
    case SDL_SCANCODE_KP_1:
      return core::NamedKey::End;
    case SDL_SCANCODE_KP_2:
      return core::NamedKey::Down;
    case SDL_SCANCODE_KP_3:
      return core::NamedKey::PgDn;
    case SDL_SCANCODE_KP_0:
      return core::NamedKey::Ins;
    case SDL_SCANCODE_KP_PERIOD:
      return core::NamedKey::Del;
    default:
      return std::nullopt;
  }
}

}  // namespace

unsigned Modifiers_Of(std::uint16_t sdl_mod) {
  unsigned m = 0;
  // Each SDL mask covers both the left and the right key, so either one sets the flag.
  if (sdl_mod & KMOD_SHIFT) m |= core::modifier::Shift;
  if (sdl_mod & KMOD_ALT) m |= core::modifier::Alt;
  if (sdl_mod & KMOD_CTRL) m |= core::modifier::Ctrl;
  return m;
}

std::optional<core::KeyEvent> Key_Of_Press(const SDL_Keysym& key) {
  const unsigned modifiers = Modifiers_Of(key.mod);
  // Must come before the character test below: Tab, Enter, Esc and BackSpace are keys of their own
  // here, with or without modifiers.
  if (const auto named = Named_Key(key, (key.mod & KMOD_NUM) != 0))
    return core::Bios_Key(*named, modifiers);
  // SDL numbers F1 to F12 in one unbroken run, so F3 gives 2 + 1 = 3.
  if (key.scancode >= SDL_SCANCODE_F1 && key.scancode <= SDL_SCANCODE_F12)
    return core::Function_Key(key.scancode - SDL_SCANCODE_F1 + 1, modifiers);
  // With Ctrl or Alt the key counts by what it types without them on this layout.
  if (Ctrl_Or_Alt(modifiers) && key.sym >= 0x20 && key.sym < 0x7F)
    return core::Character_Key(static_cast<char32_t>(key.sym), modifiers);
  // A plain letter ends here, and its character arrives as text.
  return std::nullopt;
}

std::vector<core::KeyEvent> Keys_Of_Text(std::string_view utf8, std::uint16_t sdl_mod) {
  std::vector<core::KeyEvent> keys;
  const unsigned modifiers = Modifiers_Of(sdl_mod);
  // Key_Of_Press has already given the key for these.
  if (Ctrl_Or_Alt(modifiers)) return keys;
  for (std::size_t i = 0; i < utf8.size();) {
    // Decode_Utf8 moves `i` past the character, which is why the loop has no step of its own.
    const char32_t c = text::Decode_Utf8(utf8, i);
    if (c < 0x20 || c == 0x7F) continue;  // controls come as key presses
    // Shift is passed along although the character already shows its effect, so the event carries
    // the shift flag too.
    if (const auto key = core::Character_Key(c, modifiers)) keys.push_back(*key);
  }
  return keys;
}

}  // namespace frontend::window
