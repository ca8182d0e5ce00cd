// Where the 4:3 picture goes in a window of any size, and which cell a point in it is over.
#pragma once

namespace frontend::core {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

// The largest 4:3 rectangle that fits the output, centred.
Rect Fit_Picture(int output_w, int output_h);

// How many times the picture is enlarged pixel for pixel in each direction before it is
// smoothed down to `dest`: the least whole factors that reach it, so that every pixel stays
// sharp and the last step only ever shrinks.
struct Prescale {
  int x = 1, y = 1;
  bool operator==(const Prescale&) const = default;
};
Prescale Prescale_For(Rect dest, int picture_w, int picture_h);

struct Cell {
  int column = 0, row = 0;
};
// The cell (0-based, clamped to the page) under a point of the output.
Cell Cell_At(Rect dest, int x, int y, int columns, int rows);

}  // namespace frontend::core
