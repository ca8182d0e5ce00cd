// KeyCode: one byte per key or mouse event from Read_Key. Typed characters are their own code;
// extended keys are 128 + the BIOS scan code; 128..133 are the mouse.
#pragma once

#include <cstdint>

namespace screen {

using KeyCode = std::uint8_t;

namespace key {
inline constexpr KeyCode BackSpace = 8;
inline constexpr KeyCode Tab = 9;
inline constexpr KeyCode Enter = 13;
inline constexpr KeyCode Esc = 27;
inline constexpr KeyCode Space = 32;
inline constexpr KeyCode Mouse_Up = 128;
inline constexpr KeyCode Mouse_Down = 129;
inline constexpr KeyCode Mouse_Left = 130;
inline constexpr KeyCode Mouse_Right = 131;
inline constexpr KeyCode Mouse_Right_Button = 132;
inline constexpr KeyCode Mouse_Left_Button = 133;
inline constexpr KeyCode Shift_Tab = 143;
inline constexpr KeyCode Alt_E = 146;
inline constexpr KeyCode Alt_R = 147;
inline constexpr KeyCode Alt_A = 158;
inline constexpr KeyCode Alt_D = 160;
inline constexpr KeyCode Alt_X = 173;
inline constexpr KeyCode Alt_N = 177;
inline constexpr KeyCode F1 = 187;
inline constexpr KeyCode F10 = 196;
inline constexpr KeyCode Home = 199;
inline constexpr KeyCode Up = 200;
inline constexpr KeyCode Left = 203;
inline constexpr KeyCode Right = 205;
inline constexpr KeyCode End = 207;
inline constexpr KeyCode Down = 208;
inline constexpr KeyCode Ins = 210;
inline constexpr KeyCode Del = 211;
inline constexpr KeyCode Ctrl_Left = 243;
inline constexpr KeyCode Ctrl_Right = 244;
}  // namespace key

// The code of an extended key (character 0, or E0h from a grey key) with this scan code, if the
// keyboard service passes that scan code on at all.
constexpr bool Extended_Key_Code(std::uint8_t scan, KeyCode& code) {
  const bool passed = (scan >= 15 && scan <= 25) || (scan >= 30 && scan <= 38) ||
                      (scan >= 44 && scan <= 50) || (scan >= 59 && scan <= 68) ||
                      (scan >= 71 && scan <= 73) || scan == 75 || scan == 77 ||
                      (scan >= 79 && scan <= 127);
  if (passed) {
    code = static_cast<KeyCode>(128 + scan);
    return true;
  }
  if (scan >= 128 && scan <= 140) {
    code = static_cast<KeyCode>(scan + 6);
    return true;
  }
  return false;
}

}  // namespace screen
