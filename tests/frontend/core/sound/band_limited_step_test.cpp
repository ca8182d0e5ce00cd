// The precomputed step against the windowed sinc worked out directly with the maths library, at
// places between the table's phases as well as on them; and the series it is built from.
#include "frontend/core/sound/band_limited_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using frontend::core::BandLimitedStep;
namespace step_math = frontend::core::step_math;

TEST(BandLimitedStep, TheTableBlendsToTheWindowedSincAtAnyPlace) {
  const double pi = std::numbers::pi;
  for (const double fraction : {0.0, 0.25, 1.0 / 128, 0.5, 0.61803, 0.999}) {
    const BandLimitedStep::Taps taps = BandLimitedStep::At(fraction);
    double want[BandLimitedStep::Width], want_sum = 0, sum = 0;
    for (int k = 0; k < BandLimitedStep::Width; ++k) {
      const double d = k - BandLimitedStep::Half_Width + 1 - fraction;
      const double x = 2 * BandLimitedStep::Band * d, t = (d / BandLimitedStep::Half_Width + 1) / 2;
      want[k] = (x == 0 ? 1 : std::sin(pi * x) / (pi * x)) *
                (0.42 - 0.5 * std::cos(2 * pi * t) + 0.08 * std::cos(4 * pi * t));
      want_sum += want[k];
    }
    for (int k = 0; k < BandLimitedStep::Width; ++k) {
      EXPECT_NEAR(taps[static_cast<std::size_t>(k)], want[k] / want_sum, 2e-4)
          << fraction << " tap " << k;
      sum += taps[static_cast<std::size_t>(k)];
    }
    EXPECT_NEAR(sum, 1.0, 1e-12) << fraction;
  }
}

TEST(BandLimitedStep, TheSeriesMatchTheMathsLibrary) {
  // Over the range the step and the filters use (a few turns either way).
  for (const double x : {-20.0, -7.5, -3.14159, -0.1, 0.0, 1e-9, 0.7, 2.0, 6.3, 12.6, 19.9}) {
    EXPECT_NEAR(step_math::Sin(x), std::sin(x), 1e-12) << x;
    EXPECT_NEAR(step_math::Cos(x), std::cos(x), 1e-12) << x;
  }
  for (const double x : {-2.5, -2.0, -0.5, 0.0, 0.49, 0.5, 1.5, 7e9})
    EXPECT_EQ(step_math::Floor(x), static_cast<std::int64_t>(std::floor(x))) << x;
  EXPECT_EQ(step_math::Round(2.5), 3);
  EXPECT_EQ(step_math::Round(-2.4), -2);
}

}  // namespace
