/*
 * Splits a marked caption into plain characters and a parallel list of hot flags, then paints them
 * with a shadow at a place reckoned from the window's corner. That corner is read at each Draw, so
 * a moved window needs only a redraw.
 */
#include "info/push_button.h"

#include "pc/machine.h"

namespace info {

PushButton::PushButton(WindowServices& services, const PopupWindow& window,
                       std::string_view caption, int column, int row, InputEvent key)
    : InputItem(key), services_(services), window_(window), column_(column), row_(row) {
  bool hot = false;
  for (const char c : caption) {
    if (c == Hot_Mark) {
      // Each mark flips the state and is dropped: "~O~K" gives "OK" with flags true, false.
      hot = !hot;
      continue;
    }
    shown_ += c;
    hot_.push_back(hot);
  }
}

void PushButton::Draw(bool focused) {
  screen::TextScreen& screen = services_.screen;
  const bool mono = Monochrome_Display(services_.machine.video());
  const ButtonColours& c = mono ? Monochrome_Button_Colours : Colour_Button_Colours;
  const int x = window_.X1 + column_;
  const int y = window_.Y1 + row_;
  const int w = static_cast<int>(shown_.size());

  // The shadow takes the background of the cell it first falls on, below and right of the
  // caption's first character, before anything is written there.
  const auto shadow =
      static_cast<std::uint8_t>((screen.Attr_At(x + 1, y + 1) & 0xF0) | c.shadow_fore);
  for (int i = 0; i < w; ++i) {
    const bool hot = hot_[static_cast<std::size_t>(i)];
    const std::uint8_t attr = hot ? (focused ? c.hot_focused : c.hot_unfocused)
                                  : (focused ? c.text_focused : c.text_unfocused);
    screen.Put_Cell(x + i, y, static_cast<std::uint8_t>(shown_[static_cast<std::size_t>(i)]), attr);
  }
  // The shadow lies one column to the right: a caption of 4 at x shades x + 1 to x + 4 below.
  for (int i = 1; i <= w; ++i) screen.Put_Cell(x + i, y + 1, Shadow_Below, shadow);
  screen.Put_Cell(x + w, y, Shadow_Right, shadow);
  if (focused) screen.Move_Cursor(x + (w - 1) / 2, y);
}

bool PushButton::Contains(int column, int row) const {
  // Takes offsets from the window's top-left corner, not screen cells; the shadow does not count.
  return row == row_ && column >= column_ && column < column_ + static_cast<int>(shown_.size());
}

}  // namespace info
