// The PC speaker as sound: its port 61h writes and the timer's tone turned into audio samples.
//
//   port 61h bits 1..0   speaker cone
//   0 0 / 0 1            off (low)
//   1 0                  on (high): a step; toggling it by hand makes a square wave
//   1 1                  timer channel 2's square wave at 1193182 / divisor Hz
//
// Every change of level is a band-limited step (band_limited_step.h, worked out beforehand),
// then the sound goes through a high-pass near 120 Hz and
// a low-pass near 5 kHz, as a small speaker in a PC case sounds. Pure: it renders on its own
// time line (nanoseconds, as the machine's clock), so a test renders a sweep without a clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "frontend/core/sound/band_limited_step.h"
#include "pc/clock.h"
#include "pc/speaker.h"

namespace frontend::core {

// A second-order filter section (Butterworth low- or high-pass).
class Biquad {
 public:
  static Biquad Low_Pass(double cutoff_hz, double sample_rate);
  static Biquad High_Pass(double cutoff_hz, double sample_rate);
  // Inline: it runs twice for every sample. Transposed, it keeps two sums instead of four
  // past values, the fewest moves for each sample.
  double Step(double x) {
    const double y = b0_ * x + s1_;
    s1_ = b1_ * x - a1_ * y + s2_;
    s2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double s1_ = 0, s2_ = 0;
};

class SpeakerSound {
 public:
  static constexpr double High_Pass_Hz = 120.0;
  static constexpr double Low_Pass_Hz = 5000.0;
  // How loud a full step of the cone is, of the full scale of +-1.
  static constexpr double Volume = 0.5;
  // Half the width of the band-limited step, in samples: a step is heard this late.
  static constexpr int Step_Half_Width = BandLimitedStep::Half_Width;

  explicit SpeakerSound(int sample_rate);

  int Sample_Rate() const { return rate_; }
  // A port 61h write at `edge.at` on this time line; edges come in time order.
  void Add(const pc::Speaker::Edge& edge);
  // Appends the samples from where the last call stopped up to `until`, less the width of a
  // step still being shaped.
  void Render_To(pc::Duration until, std::vector<float>& out);
  // The time of the next sample to come out.
  pc::Duration Rendered_To() const;
  // True when nothing sounds and nothing is about to: the cone is still, no tone plays and
  // the last step has died away.
  bool Silent() const;
  // When it is silent once rendered on to then, if nothing is added meanwhile; none while a
  // tone plays.
  std::optional<pc::Duration> Silent_At() const;
  // While silent, moves the time line on to `t` without rendering the silence between.
  void Skip_To(pc::Duration t);

 private:
  void Run_Tone_To(double sample_pos);
  void Step_To(double level, double sample_pos);
  double Sample_Pos(pc::Duration t) const;

  int rate_;
  Biquad high_pass_;
  Biquad low_pass_;
  std::int64_t next_sample_ = 0;  // index of the next sample to render
  // Level changes, already shaped, for the samples from next_sample_ on: deltas_[taken_] is
  // next_sample_'s. A vector read from the front, emptied once all is taken, costs a step's
  // taps a plain array's adds.
  std::vector<double> deltas_;
  std::size_t taken_ = 0;
  double integrated_ = 0;  // the band-limited level at next_sample_
  double level_ = 0;       // the level after the last step
  std::uint8_t port61_ = 0;
  bool tone_ = false;
  double tone_half_period_ = 0;  // in samples
  double tone_next_flip_ = 0;    // sample position of the tone's next edge
  double last_step_pos_ = -1e18;
};

}  // namespace frontend::core
