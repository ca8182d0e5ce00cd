/*
 * Maps characters to keys through one table of keyboard rows: the position found in a row, added
 * to the row's first scan code, gives the key. Alt and Ctrl use the same lookup for letters.
 */
#include "pc/pc_keys.h"

#include <array>
#include <string_view>

#include "text/ascii_case.h"

namespace pc::keys {

namespace {

// Each row of a US keyboard, with the scan code of its first key.
struct KeyRow {
  // Scan codes rise by one along a row: 'e', third in the row from 10h, has 12h.
  std::uint8_t first_scan;
  std::string_view plain;
  // Must match plain position by position, since Unshifted finds '!' here at 0 and returns
  // plain[0], '1'.
  std::string_view shifted;
};

constexpr std::array<KeyRow, 4> Rows = {{
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
}};

}  // namespace

std::uint8_t Scan_For_Character(std::uint8_t ch) {
  switch (ch) {
    case 27:
      return 0x01;
    case 8:
      return 0x0E;
    case 9:
      return 0x0F;
    case 13:
      return 0x1C;
    case ' ':
      return 0x39;
    default:
      break;
  }
  // Control characters share their letter's key: 3 becomes 'c', 2Eh. The switch comes first, so 8,
  // 9 and 13 get their own keys instead of those of h, i and m.
  if (ch >= 1 && ch <= 26) return Scan_For_Character(static_cast<std::uint8_t>('a' + ch - 1));
  for (const KeyRow& row : Rows) {
    auto at = row.plain.find(static_cast<char>(ch));
    if (at == std::string_view::npos) at = row.shifted.find(static_cast<char>(ch));
    if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.first_scan + at);
  }
  return 0;
}

bool Typed_With_Shift(std::uint8_t ch) {
  for (const KeyRow& row : Rows)
    if (row.shifted.find(static_cast<char>(ch)) != std::string_view::npos) return true;
  return false;
}

std::uint8_t Unshifted(std::uint8_t ch) {
  for (const KeyRow& row : Rows) {
    const auto at = row.shifted.find(static_cast<char>(ch));
    if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.plain[at]);
  }
  return ch;
}

KeyWord Alt(char c) {
  c = text::Ascii_Lower(c);
  // Digits need their own codes here; the lookup below would give '1' its typed code, 02h.
  if (c >= '1' && c <= '9') return {static_cast<std::uint8_t>(0x78 + c - '1'), 0};
  if (c == '0') return {0x81, 0};
  if (c == '-') return {0x82, 0};
  if (c == '=') return {0x83, 0};
  return {Scan_For_Character(static_cast<std::uint8_t>(c)), 0};
}

// Expects a letter. Ctrl('h') is {23h, 8}, which differs from BackSpace only in the scan code.
KeyWord Ctrl(char letter) {
  letter = text::Ascii_Lower(letter);
  return {Scan_For_Character(static_cast<std::uint8_t>(letter)),
          static_cast<std::uint8_t>(letter - 'a' + 1)};
}

}  // namespace pc::keys
