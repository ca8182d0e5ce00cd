// What a front-end's input turns into before it reaches the PC: keys as the BIOS would store
// them, with the shift flags held while they were pressed, and mouse reports in terminal cells.
#pragma once

#include <cstdint>
#include <variant>

#include "pc/keyboard.h"
#include "pc/mouse.h"

namespace frontend::core {

struct KeyEvent {
  pc::KeyWord key;
  std::uint8_t shift_flags = 0;  // pc::shift bits, as at 0040:0017 while the key is down
  bool operator==(const KeyEvent&) const = default;
};

struct MouseEvent {
  enum class Kind : std::uint8_t { Move, Press, Release, Wheel };
  Kind kind = Kind::Move;
  pc::MouseButton button = pc::MouseButton::Left;  // for presses and releases
  int column = 0;                                  // terminal cell, 0-based
  int row = 0;
  int notches = 0;  // for the wheel: negative turned up (away from the user), positive down
  bool operator==(const MouseEvent&) const = default;
};

// What any front-end reports when the wheel turns by `notches` with the pointer over a cell.
constexpr MouseEvent Wheel_Turned(int notches, int column, int row) {
  return {MouseEvent::Kind::Wheel, pc::MouseButton::Left, column, row, notches};
}

using InputEvent = std::variant<KeyEvent, MouseEvent>;

}  // namespace frontend::core
