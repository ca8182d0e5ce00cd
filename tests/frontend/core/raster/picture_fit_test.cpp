/*
 * Checks with worked sizes where a 4:3 picture lies in a window, how far the page is enlarged
 * beforehand, and which text cell a point falls in.
 */
#include "frontend/core/raster/picture_fit.h"

#include <gtest/gtest.h>

namespace {

using namespace frontend::core;

TEST(PictureFit, LargestFourByThreeCentredAndSharpPrescale) {
  EXPECT_EQ(Fit_Picture(960, 720), (Rect{0, 0, 960, 720}));
  // Height limits: 720 * 4 / 3 = 960 wide, and the 320 left over is split 160 a side.
  EXPECT_EQ(Fit_Picture(1280, 720), (Rect{160, 0, 960, 720}));
  EXPECT_EQ(Fit_Picture(800, 1000), (Rect{0, 200, 800, 600}));
  EXPECT_EQ(Fit_Picture(0, 500), Rect{});
  // Enlarged by whole factors up to at least the size shown, never below one.
  EXPECT_EQ(Prescale_For({0, 0, 960, 720}, 720, 400), (Prescale{2, 2}));
  // 1620 / 400 = 4.05 rounds up to 5; each axis has its own factor.
  EXPECT_EQ(Prescale_For({0, 0, 2160, 1620}, 720, 400), (Prescale{3, 5}));
  EXPECT_EQ(Prescale_For({0, 0, 320, 240}, 720, 400), (Prescale{1, 1}));
}

TEST(PictureFit, PointsToCellsClampedToThePage) {
  const Rect r{160, 0, 960, 720};  // 12 x 28.8 pixels per cell
  struct Case {
    int x, y, column, row;
  };
  // Column 1 starts at x = 160 + 12 = 172 and row 1 at y = 28.8, so 171,28 and 172,29 straddle
  // both edges; x = 0 lies in the left margin and clamps to column 0.
  for (const Case c : {Case{160, 0, 0, 0}, Case{171, 28, 0, 0}, Case{172, 29, 1, 1},
                       Case{1119, 719, 79, 24}, Case{0, 0, 0, 0}, Case{5000, 5000, 79, 24}}) {
    const Cell cell = Cell_At(r, c.x, c.y, 80, 25);
    EXPECT_EQ(cell.column, c.column) << c.x;
    EXPECT_EQ(cell.row, c.row) << c.y;
  }
}

}  // namespace
