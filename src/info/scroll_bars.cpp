#include <cstdint>

#include "info/scroll_window.h"

namespace info {

namespace {

// The slider's offset from the first track cell, or -1 for no slider: e of f, on t cells.
int Slider_Offset(std::int32_t e, std::int32_t f, int t) {
  if (e <= 0 || e > f || t <= 0) return -1;
  // In 64 bits: a long text times the track length does not fit in 32.
  auto p = static_cast<std::int64_t>(e) * t / f;
  if (e >= f) p = t - 1;
  if (p < 0 || e == 1) p = 0;
  return static_cast<int>(p);
}

}  // namespace

void ScrollWindow::Draw_Scroll_Bars(std::int32_t top, std::int32_t total, std::int32_t left,
                                    std::int32_t widest) {
  if (Style < 1 || Style > 5) return;
  const ScrollBarChars& c = Scroll_Bar_Chars;
  if (VerticalBar) {
    Put(X2, Y1 + 1, c.up, BorderColour);
    for (int y = Y1 + 2; y <= Y2 - 2; ++y) Put(X2, y, c.track, BorderColour);
    Put(X2, Y2 - 1, c.down, BorderColour);
    const int p = Slider_Offset(top, total, Y2 - Y1 - 3);
    if (p >= 0) Put(X2, Y1 + 2 + p, c.slider, BorderColour);
  }
  if (HorizontalBar) {
    Put(X1 + 1, Y2, c.left, BorderColour);
    for (int x = X1 + 2; x <= X2 - 2; ++x) Put(x, Y2, c.track, BorderColour);
    Put(X2 - 1, Y2, c.right, BorderColour);
    const int p = Slider_Offset(left, widest, X2 - X1 - 3);
    if (p >= 0) Put(X1 + 2 + p, Y2, c.slider, BorderColour);
  }
}

}  // namespace info
