/*
 * Turns keys and characters with modifier bits into the key word a BIOS buffer would hold, paired
 * with the shift flags of that moment. Named and function keys choose among fixed words, while
 * characters go by control byte, code page 437 code or US key. Character_Key hands control codes
 * to Control_Byte and adds its own flags to the result. Nothing here keeps state, so calls may
 * come in any order.
 */
#include "frontend/core/loop/bios_keys.h"

#include <array>
#include <string_view>

#include "pc/pc_keys.h"
#include "text/cp437.h"

namespace frontend::core {

namespace {

namespace k = pc::keys;

bool Has(unsigned modifiers, unsigned bit) {
  return (modifiers & bit) != 0;
}
bool Alt_Held(unsigned modifiers) {
  return Has(modifiers, modifier::Alt | modifier::Meta);
}

bool Is_Shifted(char c) {
  return k::Typed_With_Shift(static_cast<std::uint8_t>(c));
}

// The character the same key gives without Shift.
char Unshift(char c) {
  return static_cast<char>(k::Unshifted(static_cast<std::uint8_t>(c)));
}

// A NamedKey's value is the index into this table, so the ten grey keys must stay first in the
// enum and in the order of the rows.
struct GreyRow {
  std::uint8_t plain, ctrl, alt;
};

// Home Up PgUp Left Right End Down PgDn Ins Del: scan codes alone, with Ctrl, with Alt.
constexpr std::array<GreyRow, 10> Grey = {{
    {0x47, 0x77, 0x97},
    {0x48, 0x8D, 0x98},
    {0x49, 0x84, 0x99},
    {0x4B, 0x73, 0x9B},
    {0x4D, 0x74, 0x9D},
    {0x4F, 0x75, 0x9F},
    {0x50, 0x91, 0xA0},
    {0x51, 0x76, 0xA1},
    {0x52, 0x92, 0xA2},
    {0x53, 0x93, 0xA3},
}};

}  // namespace

// The modifiers don't tell which Shift is down, so it is reported as the left one.
std::uint8_t Shift_Flags(unsigned modifiers) {
  std::uint8_t flags = 0;
  if (Has(modifiers, modifier::Shift)) flags |= pc::shift::Left_Shift;
  if (Has(modifiers, modifier::Ctrl)) flags |= pc::shift::Ctrl;
  if (Alt_Held(modifiers)) flags |= pc::shift::Alt;
  return flags;
}

KeyEvent Bios_Key(NamedKey key, unsigned modifiers) {
  const std::uint8_t flags = Shift_Flags(modifiers);
  const bool alt = Alt_Held(modifiers), ctrl = Has(modifiers, modifier::Ctrl);
  const bool shift = Has(modifiers, modifier::Shift);
  const auto index = static_cast<std::size_t>(key);
  if (index < Grey.size()) {
    const GreyRow& row = Grey[index];
    // Alt words carry a zero character byte, the others 0xE0: Alt with Home gives {0x97, 0}, Ctrl
    // with Home {0x77, 0xE0}.
    if (alt) return {{row.alt, 0}, flags};
    return {{ctrl ? row.ctrl : row.plain, 0xE0}, flags};
  }
  switch (key) {
    case NamedKey::Tab:
      return {alt ? k::Alt_Tab : ctrl ? k::Ctrl_Tab : shift ? k::Shift_Tab : k::Tab, flags};
    case NamedKey::Enter:
      return {alt ? k::Alt_Enter : ctrl ? k::Ctrl_Enter : k::Enter, flags};
    case NamedKey::Esc:
      return {alt ? k::Alt_Esc : k::Esc, flags};
    default:
      return {alt ? k::Alt_BackSpace : ctrl ? k::Ctrl_BackSpace : k::BackSpace, flags};
  }
}

KeyEvent Function_Key(int n, unsigned modifiers) {
  const std::uint8_t flags = Shift_Flags(modifiers);
  const bool alt = Alt_Held(modifiers), ctrl = Has(modifiers, modifier::Ctrl);
  const bool shift = Has(modifiers, modifier::Shift);
  if (n >= 11) {
    return {alt       ? k::Alt_F1x(n)
            : ctrl    ? k::Ctrl_F1x(n)
            : shift   ? k::Shift_F1x(n)
            : n == 11 ? k::F11
                      : k::F12,
            flags};
  }
  return {alt ? k::Alt_F(n) : ctrl ? k::Ctrl_F(n) : shift ? k::Shift_F(n) : k::F(n), flags};
}

std::optional<KeyEvent> Character_Key(char32_t c, unsigned modifiers) {
  if (c < 0x20 || c == 0x7F) {
    KeyEvent e = Control_Byte(static_cast<std::uint8_t>(c));
    // Modifiers add flags but leave the word alone: byte 3 with Alt keeps the word for Ctrl with
    // 'c', and both flags are set.
    e.shift_flags |= Shift_Flags(modifiers);
    return e;
  }
  if (c >= 0x80) {
    if (Alt_Held(modifiers) || Has(modifiers, modifier::Ctrl)) return std::nullopt;
    const auto code = text::To_Cp437(c);
    if (!code) return std::nullopt;
    return KeyEvent{{0, *code}, Shift_Flags(modifiers)};
  }
  auto ch = static_cast<char>(c);
  std::uint8_t flags = Shift_Flags(modifiers);
  // 'A' implies Shift even when the modifiers leave it out.
  if (Is_Shifted(ch)) flags |= pc::shift::Left_Shift;
  if (Alt_Held(modifiers)) return KeyEvent{k::Alt(Unshift(ch)), flags};
  if (Has(modifiers, modifier::Ctrl)) {
    const char base = Unshift(ch);
    if (base >= 'a' && base <= 'z') return KeyEvent{k::Ctrl(base), flags};
    // Ctrl with '^' is looked up as '6' and gives {0x07, 0x1E}, as Control_Byte does for 30. A key
    // not listed, such as '5', goes on to its plain word with Ctrl in the flags.
    switch (base) {
      case '[':
        return KeyEvent{{0x1A, 0x1B}, flags};
      case '\\':
        return KeyEvent{{0x2B, 0x1C}, flags};
      case ']':
        return KeyEvent{{0x1B, 0x1D}, flags};
      case '6':
        return KeyEvent{{0x07, 0x1E}, flags};
      case '-':
        return KeyEvent{{0x0C, 0x1F}, flags};
      case '2':
        return KeyEvent{{0x03, 0x00}, flags};
      default:
        break;
    }
  }
  // Only letters are raised here: 'a' with Shift becomes 'A', while '1' with Shift stays '1'.
  if (Has(modifiers, modifier::Shift) && ch >= 'a' && ch <= 'z')
    ch = static_cast<char>(ch - 'a' + 'A');
  return KeyEvent{k::Typed(static_cast<std::uint8_t>(ch)), flags};
}

KeyEvent Control_Byte(std::uint8_t byte) {
  constexpr std::uint8_t ctrl = pc::shift::Ctrl;
  switch (byte) {
    case 0:
      return {{0x03, 0x00}, ctrl};
    // Bytes 8, 9, 13 and 27 could also be Ctrl with H, I, M or [, but are taken as the plain key,
    // without the Ctrl flag.
    case 8:
    case 127:
      return {k::BackSpace, 0};
    case 9:
      return {k::Tab, 0};
    case 13:
      return {k::Enter, 0};
    case 27:
      return {k::Esc, 0};
    case 28:
      return {{0x2B, 0x1C}, ctrl};
    case 29:
      return {{0x1B, 0x1D}, ctrl};
    case 30:
      return {{0x07, 0x1E}, ctrl};
    case 31:
      return {{0x0C, 0x1F}, ctrl};
    default:
      // Byte 3 gives 'a' + 2, so Ctrl with 'c'.
      return {k::Ctrl(static_cast<char>('a' + byte - 1)), ctrl};
  }
}

}  // namespace frontend::core
