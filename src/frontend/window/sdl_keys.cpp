#include "frontend/window/sdl_keys.h"

#include "frontend/terminal/bios_keys.h"
#include "text/cp437.h"

namespace frontend::window {

namespace {

namespace term = frontend::terminal;
using term::NamedKey;

bool Ctrl_Or_Alt(unsigned modifiers) {
  return (modifiers & (term::modifier::Ctrl | term::modifier::Alt)) != 0;
}

// The grey keys, and the keypad's with Num Lock off, which the BIOS reads as the same keys.
std::optional<NamedKey> Named_Key(const SDL_Keysym& key, bool num_lock) {
  switch (key.scancode) {
    case SDL_SCANCODE_HOME:
      return NamedKey::Home;
    case SDL_SCANCODE_UP:
      return NamedKey::Up;
    case SDL_SCANCODE_PAGEUP:
      return NamedKey::PgUp;
    case SDL_SCANCODE_LEFT:
      return NamedKey::Left;
    case SDL_SCANCODE_RIGHT:
      return NamedKey::Right;
    case SDL_SCANCODE_END:
      return NamedKey::End;
    case SDL_SCANCODE_DOWN:
      return NamedKey::Down;
    case SDL_SCANCODE_PAGEDOWN:
      return NamedKey::PgDn;
    case SDL_SCANCODE_INSERT:
      return NamedKey::Ins;
    case SDL_SCANCODE_DELETE:
      return NamedKey::Del;
    case SDL_SCANCODE_TAB:
      return NamedKey::Tab;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return NamedKey::Enter;
    case SDL_SCANCODE_ESCAPE:
      return NamedKey::Esc;
    case SDL_SCANCODE_BACKSPACE:
      return NamedKey::BackSpace;
    default:
      break;
  }
  if (num_lock) return std::nullopt;
  switch (key.scancode) {
    case SDL_SCANCODE_KP_7:
      return NamedKey::Home;
    case SDL_SCANCODE_KP_8:
      return NamedKey::Up;
    case SDL_SCANCODE_KP_9:
      return NamedKey::PgUp;
    case SDL_SCANCODE_KP_4:
      return NamedKey::Left;
    case SDL_SCANCODE_KP_6:
      return NamedKey::Right;
    case SDL_SCANCODE_KP_1:
      return NamedKey::End;
    case SDL_SCANCODE_KP_2:
      return NamedKey::Down;
    case SDL_SCANCODE_KP_3:
      return NamedKey::PgDn;
    case SDL_SCANCODE_KP_0:
      return NamedKey::Ins;
    case SDL_SCANCODE_KP_PERIOD:
      return NamedKey::Del;
    default:
      return std::nullopt;
  }
}

}  // namespace

unsigned Modifiers_Of(std::uint16_t sdl_mod) {
  unsigned m = 0;
  if (sdl_mod & KMOD_SHIFT) m |= term::modifier::Shift;
  if (sdl_mod & KMOD_ALT) m |= term::modifier::Alt;
  if (sdl_mod & KMOD_CTRL) m |= term::modifier::Ctrl;
  return m;
}

std::optional<terminal::KeyEvent> Key_Of_Press(const SDL_Keysym& key) {
  const unsigned modifiers = Modifiers_Of(key.mod);
  if (const auto named = Named_Key(key, (key.mod & KMOD_NUM) != 0))
    return term::Bios_Key(*named, modifiers);
  if (key.scancode >= SDL_SCANCODE_F1 && key.scancode <= SDL_SCANCODE_F12)
    return term::Function_Key(key.scancode - SDL_SCANCODE_F1 + 1, modifiers);
  // With Ctrl or Alt the key counts by what it types without them on this layout.
  if (Ctrl_Or_Alt(modifiers) && key.sym >= 0x20 && key.sym < 0x7F)
    return term::Character_Key(static_cast<char32_t>(key.sym), modifiers);
  return std::nullopt;
}

std::vector<terminal::KeyEvent> Keys_Of_Text(std::string_view utf8, std::uint16_t sdl_mod) {
  std::vector<terminal::KeyEvent> keys;
  const unsigned modifiers = Modifiers_Of(sdl_mod);
  if (Ctrl_Or_Alt(modifiers)) return keys;
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = text::Decode_Utf8(utf8, i);
    if (c < 0x20 || c == 0x7F) continue;  // controls come as key presses
    if (const auto key = term::Character_Key(c, modifiers)) keys.push_back(*key);
  }
  return keys;
}

}  // namespace frontend::window
