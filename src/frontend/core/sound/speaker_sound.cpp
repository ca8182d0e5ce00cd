#include "frontend/core/sound/speaker_sound.h"

#include <algorithm>

#include "frontend/core/sound/band_limited_step.h"

namespace frontend::core {

namespace {

using step_math::Pi;
constexpr double Butterworth_Q = 0.7071067811865476;
// How long after the last step the filters have settled, in seconds.
constexpr double Settle_Seconds = 0.05;
// A tone above the step's band cannot be heard at all: it sounds as the cone's middle
// position, its mean level.
constexpr double Highest_Tone = BandLimitedStep::Band;

}  // namespace

Biquad Biquad::Low_Pass(double cutoff_hz, double sample_rate) {
  const double w = 2 * Pi * cutoff_hz / sample_rate;
  const double alpha = step_math::Sin(w) / (2 * Butterworth_Q), c = step_math::Cos(w);
  const double a0 = 1 + alpha;
  Biquad f;
  f.b0_ = (1 - c) / 2 / a0;
  f.b1_ = (1 - c) / a0;
  f.b2_ = f.b0_;
  f.a1_ = -2 * c / a0;
  f.a2_ = (1 - alpha) / a0;
  return f;
}

Biquad Biquad::High_Pass(double cutoff_hz, double sample_rate) {
  const double w = 2 * Pi * cutoff_hz / sample_rate;
  const double alpha = step_math::Sin(w) / (2 * Butterworth_Q), c = step_math::Cos(w);
  const double a0 = 1 + alpha;
  Biquad f;
  f.b0_ = (1 + c) / 2 / a0;
  f.b1_ = -(1 + c) / a0;
  f.b2_ = f.b0_;
  f.a1_ = -2 * c / a0;
  f.a2_ = (1 - alpha) / a0;
  return f;
}

SpeakerSound::SpeakerSound(int sample_rate)
    : rate_(sample_rate),
      high_pass_(Biquad::High_Pass(High_Pass_Hz, sample_rate)),
      low_pass_(Biquad::Low_Pass(Low_Pass_Hz, sample_rate)) {}

double SpeakerSound::Sample_Pos(pc::Duration t) const {
  return static_cast<double>(t.count()) * rate_ / 1e9;
}

pc::Duration SpeakerSound::Rendered_To() const {
  return pc::Duration{
      static_cast<std::int64_t>(step_math::Round(static_cast<double>(next_sample_) * 1e9 / rate_))};
}

void SpeakerSound::Step_To(double level, double pos) {
  const double delta = level - level_;
  level_ = level;
  if (delta == 0) return;
  last_step_pos_ = pos;
  const auto centre = step_math::Floor(pos);
  const std::int64_t first = centre - Step_Half_Width + 1;
  const std::int64_t last = std::max(first + BandLimitedStep::Width - 1, next_sample_);
  const std::size_t needed = taken_ + static_cast<std::size_t>(last - next_sample_) + 1;
  // Grown by more than a step needs, so that the steps of a sweep seldom grow it: what is not
  // a step's yet is no change of level.
  if (needed > deltas_.size()) deltas_.resize(std::max(needed, deltas_.size() + 1024), 0.0);
  double* const from_next = deltas_.data() + taken_;
  if (first >= next_sample_) {
    // As nearly every step comes: all its taps ahead, added in one plain run.
    BandLimitedStep::Add_To(pos - static_cast<double>(centre), delta,
                            from_next + (first - next_sample_));
    return;
  }
  const BandLimitedStep::Taps taps = BandLimitedStep::At(pos - static_cast<double>(centre));
  for (int k = 0; k < BandLimitedStep::Width; ++k) {
    // A step that would reach back before what is already out lands on the first sample left.
    const std::int64_t at = std::max(first + k, next_sample_) - next_sample_;
    from_next[at] += delta * taps[static_cast<std::size_t>(k)];
  }
}

void SpeakerSound::Run_Tone_To(double pos) {
  if (!tone_ || tone_half_period_ <= 0) return;
  while (tone_next_flip_ < pos) {
    Step_To(level_ > 0.5 ? 0.0 : 1.0, tone_next_flip_);
    tone_next_flip_ += tone_half_period_;
  }
}

void SpeakerSound::Add(const pc::Speaker::Edge& edge) {
  const double pos = Sample_Pos(edge.at);
  Run_Tone_To(pos);
  const bool data = edge.port61 & pc::Speaker::Data_Bit;
  const bool gate = edge.port61 & pc::Speaker::Gate_Bit;
  const bool was_tone = tone_;
  tone_ = data && gate;
  port61_ = edge.port61;
  if (!tone_) {
    Step_To(data ? 1.0 : 0.0, pos);
    return;
  }
  if (was_tone) return;  // the timer runs on; only a fresh gate restarts it
  const double divisor = edge.divisor ? edge.divisor : 65536.0;
  const double hz = pc::Speaker::Pit_Hz / divisor;
  if (hz > Highest_Tone * rate_) {
    tone_half_period_ = 0;
    Step_To(0.5, pos);
    return;
  }
  // The counter reloads when the gate opens, and its output starts high.
  tone_half_period_ = rate_ / hz / 2;
  Step_To(1.0, pos);
  tone_next_flip_ = pos + tone_half_period_;
}

void SpeakerSound::Render_To(pc::Duration until, std::vector<float>& out) {
  const double until_pos = Sample_Pos(until);
  Run_Tone_To(until_pos);
  const std::int64_t end = step_math::Floor(until_pos) - Step_Half_Width;
  if (end <= next_sample_) return;
  const std::size_t start = out.size();
  const auto count = static_cast<std::size_t>(end - next_sample_);
  out.resize(start + count);
  float* to = out.data() + start;
  // The filters and the level in locals, kept in registers rather than stored for each sample
  // (the steps are doubles that might be theirs, as far as the compiler knows).
  Biquad high = high_pass_, low = low_pass_;
  double level = integrated_;
  const double* step = deltas_.data() + taken_;
  // The shaped steps first, then the level they left, without a test for each sample.
  const std::size_t shaped = std::min(count, deltas_.size() - taken_);
  for (std::size_t i = 0; i < shaped; ++i) {
    level += step[i];
    to[i] = static_cast<float>(low.Step(high.Step(level)) * Volume);
  }
  for (std::size_t i = shaped; i < count; ++i)
    to[i] = static_cast<float>(low.Step(high.Step(level)) * Volume);
  high_pass_ = high;
  low_pass_ = low;
  integrated_ = level;
  taken_ += shaped;
  next_sample_ = end;
  if (taken_ == deltas_.size()) {
    deltas_.clear();
    taken_ = 0;
  } else if (taken_ > 4096) {
    // A long burst that never ran out of shaped steps: what was taken is dropped now and then.
    deltas_.erase(deltas_.begin(), deltas_.begin() + static_cast<long>(taken_));
    taken_ = 0;
  }
}

bool SpeakerSound::Silent() const {
  if (tone_ && tone_half_period_ > 0) return false;
  return static_cast<double>(next_sample_) - last_step_pos_ >
         Settle_Seconds * rate_ + Step_Half_Width;
}

std::optional<pc::Duration> SpeakerSound::Silent_At() const {
  if (tone_ && tone_half_period_ > 0) return std::nullopt;
  // Rendering stops a step's width short of where it is asked to, and silence is a step's
  // width past the settling.
  const double pos = last_step_pos_ + Settle_Seconds * rate_ + 2 * Step_Half_Width + 2;
  return pc::Duration{static_cast<std::int64_t>(step_math::Floor(pos * 1e9 / rate_)) + 1};
}

void SpeakerSound::Skip_To(pc::Duration t) {
  if (!Silent()) return;
  const auto target = step_math::Floor(Sample_Pos(t)) - Step_Half_Width;
  if (target <= next_sample_) return;
  // What is left of the shaped steps has settled; the level it reached is kept.
  for (std::size_t i = taken_; i < deltas_.size(); ++i) integrated_ += deltas_[i];
  deltas_.clear();
  taken_ = 0;
  next_sample_ = target;
}

}  // namespace frontend::core
