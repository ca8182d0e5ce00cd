// What a PC keyboard puts in the BIOS buffer for each key: (scan code, character) words, with the
// US layout's scan codes for typed characters. Front-ends and test scripts build keys from here.
#pragma once

#include <cstdint>

#include "pc/keyboard.h"

namespace pc::keys {

inline constexpr KeyWord Esc{0x01, 27};
inline constexpr KeyWord BackSpace{0x0E, 8};
inline constexpr KeyWord Tab{0x0F, 9};
inline constexpr KeyWord Shift_Tab{0x0F, 0};
inline constexpr KeyWord Enter{0x1C, 13};
inline constexpr KeyWord Space{0x39, ' '};
inline constexpr KeyWord Home{0x47, 0xE0};
inline constexpr KeyWord Up{0x48, 0xE0};
inline constexpr KeyWord PgUp{0x49, 0xE0};
inline constexpr KeyWord Left{0x4B, 0xE0};
inline constexpr KeyWord Right{0x4D, 0xE0};
inline constexpr KeyWord End{0x4F, 0xE0};
inline constexpr KeyWord Down{0x50, 0xE0};
inline constexpr KeyWord PgDn{0x51, 0xE0};
inline constexpr KeyWord Ins{0x52, 0xE0};
inline constexpr KeyWord Del{0x53, 0xE0};
inline constexpr KeyWord Ctrl_Left{0x73, 0xE0};
inline constexpr KeyWord Ctrl_Right{0x74, 0xE0};
inline constexpr KeyWord Ctrl_End{0x75, 0xE0};
inline constexpr KeyWord Ctrl_PgDn{0x76, 0xE0};
inline constexpr KeyWord Ctrl_Home{0x77, 0xE0};
inline constexpr KeyWord Ctrl_PgUp{0x84, 0xE0};
inline constexpr KeyWord F11{0x85, 0};
inline constexpr KeyWord F12{0x86, 0};

// The grey keys with Ctrl (enhanced keyboard) and with Alt (character 0).
inline constexpr KeyWord Ctrl_Up{0x8D, 0xE0};
inline constexpr KeyWord Ctrl_Down{0x91, 0xE0};
inline constexpr KeyWord Ctrl_Ins{0x92, 0xE0};
inline constexpr KeyWord Ctrl_Del{0x93, 0xE0};
inline constexpr KeyWord Alt_Home{0x97, 0};
inline constexpr KeyWord Alt_Up{0x98, 0};
inline constexpr KeyWord Alt_PgUp{0x99, 0};
inline constexpr KeyWord Alt_Left{0x9B, 0};
inline constexpr KeyWord Alt_Right{0x9D, 0};
inline constexpr KeyWord Alt_End{0x9F, 0};
inline constexpr KeyWord Alt_Down{0xA0, 0};
inline constexpr KeyWord Alt_PgDn{0xA1, 0};
inline constexpr KeyWord Alt_Ins{0xA2, 0};
inline constexpr KeyWord Alt_Del{0xA3, 0};

// The plain keys with Ctrl or Alt.
inline constexpr KeyWord Ctrl_Tab{0x94, 0};
inline constexpr KeyWord Alt_Tab{0xA5, 0};
inline constexpr KeyWord Ctrl_Enter{0x1C, 0x0A};
inline constexpr KeyWord Alt_Enter{0x1C, 0};
inline constexpr KeyWord Alt_Esc{0x01, 0};
inline constexpr KeyWord Ctrl_BackSpace{0x0E, 0x7F};
inline constexpr KeyWord Alt_BackSpace{0x0E, 0};

// F1..F10, plain and with Shift, Ctrl or Alt (n = 1..10).
constexpr KeyWord F(int n) {
  return {static_cast<std::uint8_t>(0x3B + n - 1), 0};
}
constexpr KeyWord Shift_F(int n) {
  return {static_cast<std::uint8_t>(0x54 + n - 1), 0};
}
constexpr KeyWord Ctrl_F(int n) {
  return {static_cast<std::uint8_t>(0x5E + n - 1), 0};
}
constexpr KeyWord Alt_F(int n) {
  return {static_cast<std::uint8_t>(0x68 + n - 1), 0};
}

// F11 and F12 (n = 11, 12) with Shift, Ctrl or Alt.
constexpr KeyWord Shift_F1x(int n) {
  return {static_cast<std::uint8_t>(0x87 + n - 11), 0};
}
constexpr KeyWord Ctrl_F1x(int n) {
  return {static_cast<std::uint8_t>(0x89 + n - 11), 0};
}
constexpr KeyWord Alt_F1x(int n) {
  return {static_cast<std::uint8_t>(0x8B + n - 11), 0};
}

// The scan code of the key that types this ASCII character on a US keyboard; 0 when no key does
// (characters above 127 come from the numeric keypad with Alt held, scan code 0).
std::uint8_t Scan_For_Character(std::uint8_t ch);

// Whether a US keyboard needs Shift to type this character, and the character the same key
// gives without it.
bool Typed_With_Shift(std::uint8_t ch);
std::uint8_t Unshifted(std::uint8_t ch);

// A typed character, as the BIOS stores it.
inline KeyWord Typed(std::uint8_t ch) {
  return {Scan_For_Character(ch), ch};
}
// Alt with a letter or digit: its scan code and character 0 (Alt-1..Alt-= are 78h..83h).
KeyWord Alt(char letter_or_digit);
// Ctrl with a letter: character 1..26 on the letter's key.
KeyWord Ctrl(char letter);

}  // namespace pc::keys
