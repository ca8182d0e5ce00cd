// The speaker's steps as sound: a windowed-sinc step (Blackman window), so that a 5 kHz square
// wave does not alias at the sample rate. Its taps are worked out beforehand (by the compiler,
// or in a web page on first use) for a step at each of Phases places between two samples; a
// step between those places blends the two nearest. Nothing is computed per sample or per step but
// that blend.
//
// The few sines and cosines this needs (and the filters' coefficients) come from the series
// below, exact to 1e-12 over the few turns they are used in, which also keeps
// the program off the maths library.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <numbers>

namespace frontend::core {

namespace step_math {

inline constexpr double Pi = std::numbers::pi;

// The Taylor series' factors from one odd power's term to the next, 1 / (2n (2n + 1)): a
// multiplication each instead of a division, for a web page makes the step's table of a few
// thousand sines as its sound starts.
inline constexpr int Sin_Terms = 13;
inline constexpr std::array<double, Sin_Terms + 1> Sin_Factors = [] {
  std::array<double, Sin_Terms + 1> f{};
  for (int n = 1; n <= Sin_Terms; ++n)
    f[static_cast<std::size_t>(n)] = 1.0 / ((2 * n) * (2 * n + 1));
  return f;
}();

// sin x for any x: reduced to -pi..pi, then its Taylor series to the 27th power.
constexpr double Sin(double x) {
  const double turns = x * (1 / (2 * Pi));
  auto whole = static_cast<std::int64_t>(turns);
  if (turns < 0 && static_cast<double>(whole) != turns) --whole;
  double r = x - static_cast<double>(whole) * 2 * Pi;  // 0..2pi
  if (r > Pi) r -= 2 * Pi;
  const double minus_r2 = -r * r;
  double term = r, sum = r;
  for (std::size_t n = 1; n <= Sin_Terms; ++n) {
    term *= minus_r2 * Sin_Factors[n];
    sum += term;
  }
  return sum;
}

constexpr double Cos(double x) {
  return Sin(x + Pi / 2);
}

// The largest whole number not above x, for the sample positions (far within 2^53).
constexpr std::int64_t Floor(double x) {
  auto whole = static_cast<std::int64_t>(x);
  if (x < 0 && static_cast<double>(whole) != x) --whole;
  return whole;
}

constexpr std::int64_t Round(double x) {
  return Floor(x + 0.5);
}

}  // namespace step_math

// The step's shape: how wide it is, and its band limit.
struct StepShape {
  // Half the width of a step, in samples: a step is heard this late.
  static constexpr int Half_Width = 16;
  static constexpr int Width = 2 * Half_Width;
  // Places between two samples that a step's taps are kept for.
  static constexpr int Phases = 64;
  // The step's band limit, as a fraction of the sample rate: a tone above it cannot be heard.
  static constexpr double Band = 0.45;
  using Taps = std::array<double, Width>;
};

namespace step_math {

constexpr double Sinc(double x) {
  return x == 0 ? 1.0 : Sin(Pi * x) / (Pi * x);
}

// The Blackman taper over -1..1, which ends the sinc smoothly.
constexpr double Blackman(double x) {
  const double t = (x + 1) / 2;
  return 0.42 - 0.5 * Cos(2 * Pi * t) + 0.08 * Cos(4 * Pi * t);
}

constexpr StepShape::Taps Taps_For(double fraction) {
  StepShape::Taps taps{};
  double sum = 0;
  for (int k = 0; k < StepShape::Width; ++k) {
    const double d = static_cast<double>(k - StepShape::Half_Width + 1) - fraction;
    taps[static_cast<std::size_t>(k)] =
        Sinc(2 * StepShape::Band * d) * Blackman(d / StepShape::Half_Width);
    sum += taps[static_cast<std::size_t>(k)];
  }
  for (double& t : taps) t /= sum;
  return taps;
}

using StepTable = std::array<StepShape::Taps, StepShape::Phases + 1>;

constexpr StepTable Make_Step_Table() {
  StepTable table{};
  for (int p = 0; p <= StepShape::Phases; ++p)
    table[static_cast<std::size_t>(p)] = Taps_For(static_cast<double>(p) / StepShape::Phases);
  return table;
}

// Data in the program; in a web page worked out on first use instead, for its 16 KiB of
// doubles, which hardly compress, would be a twentieth of what a visitor downloads.
const StepTable& Step_Table();

}  // namespace step_math

class BandLimitedStep : public StepShape {
 public:
  // The share of a step at `fraction` (0..1) past a sample that lands on each of the Width
  // samples from Half_Width - 1 before that sample on; the shares sum to 1.
  static Taps At(double fraction) {
    const Between near = Rows_Around(fraction);
    Taps taps{};
    for (std::size_t k = 0; k < Width; ++k)
      taps[k] = near.below[k] + (near.above[k] - near.below[k]) * near.blend;
    return taps;
  }
  // Adds a step of `height` at `fraction` past a sample to the Width levels from `to` on, as
  // At's shares of it.
  static void Add_To(double fraction, double height, double* __restrict to) {
    const Between near = Rows_Around(fraction);
    // The levels are never the table's own: told so, the compiler adds several taps at once.
    const double* __restrict below = near.below.data();
    const double* __restrict above = near.above.data();
    for (std::size_t k = 0; k < Width; ++k)
      to[k] += height * (below[k] + (above[k] - below[k]) * near.blend);
  }

 private:
  // The table's two rows about `fraction`, and how far it lies from the lower to the upper.
  struct Between {
    const Taps& below;
    const Taps& above;
    double blend;
  };
  static Between Rows_Around(double fraction) {
    const double place = fraction * Phases;
    const auto phase = static_cast<std::size_t>(step_math::Floor(place));
    const step_math::StepTable& table = step_math::Step_Table();
    return {table[phase], table[std::min<std::size_t>(phase + 1, Phases)],
            place - static_cast<double>(phase)};
  }
};

}  // namespace frontend::core
