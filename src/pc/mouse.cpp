/*
 * Keeps the pointer within the screen and counts button changes; pressing a button already down,
 * or releasing one already up, counts nothing.
 */
#include "pc/mouse.h"

#include <algorithm>

namespace pc {

void Mouse::Set_Position(int x, int y) {
  Move_To(x, y);
  ++set_count_;
}

void Mouse::Move_To(int x, int y) {
  x_ = std::clamp(x, 0, Width - 1);
  y_ = std::clamp(y, 0, Height - 1);
}

void Mouse::Press(MouseButton b) {
  const auto bit = static_cast<std::uint8_t>(1u << static_cast<int>(b));
  if (down_ & bit) return;
  down_ |= bit;
  ++presses_[static_cast<int>(b)];
}

void Mouse::Release(MouseButton b) {
  const auto bit = static_cast<std::uint8_t>(1u << static_cast<int>(b));
  if (!(down_ & bit)) return;
  down_ &= static_cast<std::uint8_t>(~bit);
  ++releases_[static_cast<int>(b)];
}

void Mouse::Turn_Wheel(int notches) {
  // The inner clamp keeps the sum from overflowing, yet 254 notches still carry the count from
  // -127 to 127.
  wheel_ = std::clamp(wheel_ + std::clamp(notches, -2 * Wheel_Limit, 2 * Wheel_Limit), -Wheel_Limit,
                      Wheel_Limit);
}

}  // namespace pc
