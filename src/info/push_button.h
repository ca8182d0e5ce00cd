// A push button inside a window: a one-row caption whose hot letter is marked in the text with two
// `~`, drawn in green with a half-block shadow below and right of it. Its place is in the
// window's interior coordinates, so it goes where the window goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "info/input_item.h"
#include "info/popup_window.h"

namespace info {

struct ButtonColours {
  std::uint8_t text_focused, hot_focused, text_unfocused, hot_unfocused;
  std::uint8_t shadow_fore;  // the shadow keeps the background it falls on
};
inline constexpr ButtonColours Colour_Button_Colours{0x2F, 0x2E, 0x20, 0x2E, 0x0};
inline constexpr ButtonColours Monochrome_Button_Colours{0x0F, 0x0F, 0x07, 0x0F, 0x8};

inline constexpr char Hot_Mark = '~';
inline constexpr std::uint8_t Shadow_Below = 223;  // upper half block
inline constexpr std::uint8_t Shadow_Right = 220;  // lower half block

class PushButton : public InputItem {
 public:
  PushButton(WindowServices& services, const PopupWindow& window, std::string_view caption,
             int column, int row, InputEvent key);

  // Writes the caption and its shadow; when focused the text cursor goes to its middle cell.
  void Draw(bool focused) override;
  bool Contains(int column, int row) const override;
  bool Focusable() const override { return true; }

  // The caption as shown, without the `~` marks.
  std::size_t Visible_Length() const { return shown_.size(); }
  int Column() const { return column_; }
  int Row() const { return row_; }

 private:
  WindowServices& services_;
  const PopupWindow& window_;
  std::string shown_;
  std::vector<bool> hot_;  // per shown character: whether it lies between the marks
  int column_, row_;
};

}  // namespace info
