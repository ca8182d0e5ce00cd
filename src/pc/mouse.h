// The mouse driver (int 33h) as the program sees it: present or not, the buttons held, the
// pointer in virtual pixels (640 x 200, 8 per text cell), the show/hide counter, the press and
// release counts per button since they were last read, and the wheel: as wheel-aware drivers
// report it, a signed count of notches since the last reading, handed over with the button
// status (function 03h, in BH) and cleared by that reading.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

class Mouse {
 public:
  static constexpr int Pixels_Per_Cell = 8;
  static constexpr int Width = 640;
  static constexpr int Height = 200;

  // Driver installed? Front-ends that can report a mouse install it before the program starts.
  bool Present() const { return present_; }
  void Install(int buttons) {
    present_ = true;
    buttons_ = buttons;
  }
  int Button_Count() const { return buttons_; }

  // int 33h 01h/02h: show and hide nest; the pointer shows while the counter is 0.
  void Show() {
    if (hide_counter_ < 0) ++hide_counter_;
  }
  void Hide() { --hide_counter_; }
  bool Pointer_Shown() const { return hide_counter_ == 0; }

  // int 33h 03h and 04h.
  int X() const { return x_; }
  int Y() const { return y_; }
  std::uint8_t Buttons_Down() const { return down_; }
  bool Is_Down(MouseButton b) const { return (down_ >> static_cast<int>(b)) & 1; }
  void Set_Position(int x, int y);
  // A program-made move (04h) that a front-end with absolute input must re-base on.
  std::uint64_t Set_Position_Count() const { return set_count_; }

  // int 33h 05h/06h: presses or releases since the last call, which clears that count.
  int Take_Presses(MouseButton b) { return Take(presses_, b); }
  int Take_Releases(MouseButton b) { return Take(releases_, b); }
  void Clear_Counts() {
    presses_ = {};
    releases_ = {};
  }

  // The wheel's notches since the last call, which clears them: negative turned away from the
  // user (up), positive towards (down). Like the driver's byte, the count stops at its limits.
  int Take_Wheel() {
    const int n = wheel_;
    wheel_ = 0;
    return n;
  }
  static constexpr int Wheel_Limit = 127;

  // Front-end side: the hardware moved, a button changed or the wheel turned.
  void Move_To(int x, int y);
  void Press(MouseButton b);
  void Release(MouseButton b);
  void Turn_Wheel(int notches);

 private:
  static int Take(std::array<int, 3>& counts, MouseButton b) {
    int n = counts[static_cast<int>(b)];
    counts[static_cast<int>(b)] = 0;
    return n;
  }

  bool present_ = false;
  int buttons_ = 0;
  int hide_counter_ = -1;  // the driver starts with the pointer hidden
  int x_ = 320;
  int y_ = 96;
  std::uint8_t down_ = 0;
  std::array<int, 3> presses_{};
  std::array<int, 3> releases_{};
  int wheel_ = 0;
  std::uint64_t set_count_ = 0;
};

// One notch of the wheel for a program that reads the driver's count and gives it out a notch
// at a time: `left` is what it read and has not given out yet. -1 for a notch up, +1 for one
// down, 0 when the wheel has not turned.
inline int Next_Wheel_Notch(Mouse& mouse, int& left) {
  if (left == 0) left = mouse.Take_Wheel();
  const int notch = (left > 0) - (left < 0);
  left -= notch;
  return notch;
}

}  // namespace pc
