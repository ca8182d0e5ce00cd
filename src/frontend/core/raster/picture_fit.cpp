/*
 * Works in whole pixels: one function places the 4:3 picture, the others take such a rectangle to
 * get enlargement factors or to turn a point back into a text cell.
 */
#include "frontend/core/raster/picture_fit.h"

#include <algorithm>

namespace frontend::core {

Rect Fit_Picture(int output_w, int output_h) {
  Rect r;
  if (output_w <= 0 || output_h <= 0) return r;
  // Cross-multiplied, so nothing is rounded: 1920x1080 gives 5760 > 4320, the height rules, and
  // the picture is 1440x1080 at x = 240.
  if (output_w * 3 > output_h * 4) {
    r.h = output_h;
    r.w = output_h * 4 / 3;
  } else {
    r.w = output_w;
    r.h = output_w * 3 / 4;
  }
  r.x = (output_w - r.w) / 2;
  r.y = (output_h - r.h) / 2;
  return r;
}

Prescale Prescale_For(Rect dest, int picture_w, int picture_h) {
  // Rounds up: 1080 wanted from 400 gives 3.
  const auto up = [](int want, int have) { return std::max(1, (want + have - 1) / have); };
  return {up(dest.w, picture_w), up(dest.h, picture_h)};
}

Cell Cell_At(Rect dest, int x, int y, int columns, int rows) {
  if (dest.w <= 0 || dest.h <= 0) return {};
  const int column = (x - dest.x) * columns / dest.w;
  const int row = (y - dest.y) * rows / dest.h;
  // Points left of or above the picture count from its edge, not towards the next cell in.
  return {x < dest.x ? 0 : std::clamp(column, 0, columns - 1),
          y < dest.y ? 0 : std::clamp(row, 0, rows - 1)};
}

}  // namespace frontend::core
