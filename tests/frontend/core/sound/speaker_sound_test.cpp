/*
 * Renders speaker edges to samples and measures their pitch, loudness and length rather than
 * comparing waveforms. The edges come from the rig's machine or are written by hand, and go into a
 * SpeakerSound in time order. Its output is then judged against the times of those same edges. One
 * test checks the bytes of a WAV file instead, and the last takes its edges from a run of the
 * whole program.
 */
#include "frontend/core/sound/speaker_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "frontend/core/sound/sound_measure.h"
#include "frontend/core/sound/wav_file.h"
#include "pc/pc_keys.h"
#include "shell/program.h"
#include "shell/speaker_sweep.h"
#include "support/rig.h"

namespace {

using frontend::core::SpeakerSound;
using namespace std::chrono_literals;

constexpr int Rate = 48000;

// Index i of the result is the sample at i / Rate seconds on the machine's clock, so the silence
// before the first edge is part of it. The edges must be in time order, since the sound is
// rendered up to each one before it is added.
std::vector<float> Render(const std::vector<pc::Speaker::Edge>& edges, pc::Duration until) {
  SpeakerSound sound(Rate);
  std::vector<float> out;
  for (const auto& e : edges) {
    sound.Render_To(e.at, out);  // as a front-end does, a little at a time
    sound.Add(e);
  }
  sound.Render_To(until, out);
  return out;
}

// Rounds down, and multiplies before dividing so that short times keep their precision: 1 ms is
// 1,000,000 * 48000 / 1,000,000,000 = sample 48.
std::size_t Sample_At(pc::Duration t) {
  return static_cast<std::size_t>(t.count() * Rate / 1'000'000'000);
}

TEST(SpeakerSound, SweepsRiseThenFallInPitchOverTheSpanOfTheirToggles) {
  struct Case {
    int from, to;
    double first_hz, last_hz;  // half-periods of `from` and `to` counts of 1 us
  };
  for (const Case c : {Case{400, 100, 1250, 5000}, Case{100, 400, 5000, 1250}}) {
    test::Rig rig;
    rig.machine.clock().Advance(1s);  // a sweep starts anywhere on the clock
    shell::Speaker_Sweep(rig.machine, static_cast<std::int16_t>(c.from),
                         static_cast<std::int16_t>(c.to), 2);
    const auto edges = rig.machine.speaker().Take_Edges();
    // The half-periods run between 400 and 100 us and average 250 us, so 1200 toggles last about
    // 0.3 s.
    ASSERT_EQ(edges.size(), 1200u);
    const pc::Duration span = edges.back().at - edges.front().at;
    EXPECT_NEAR(std::chrono::duration<double>(span).count(), 0.3, 0.01);

    const std::vector<float> s = Render(edges, edges.back().at + 200ms);
    const test::Span loud = test::Loud_Span(s, 0.1);
    const double loud_seconds = static_cast<double>(loud.last - loud.first) / Rate;
    EXPECT_NEAR(loud_seconds, std::chrono::duration<double>(span).count(), 0.006);
    EXPECT_NEAR(static_cast<double>(loud.first), static_cast<double>(Sample_At(edges.front().at)),
                Rate * 0.002);

    const std::size_t first = Sample_At(edges.front().at), last = Sample_At(edges.back().at);
    const auto profile = test::Pitch_Profile(s, first, last, 10, Rate);
    // The pitch the toggles themselves make in each slice: one period per two toggles.
    const double width = static_cast<double>(last - first) / 10;
    for (std::size_t i = 0; i < profile.size(); ++i) {
      std::vector<double> rises;
      for (const auto& e : edges) {
        const double at = std::chrono::duration<double>(e.at).count() * Rate;
        if ((e.port61 & pc::Speaker::Data_Bit) && at >= first + i * width &&
            at < first + (i + 1) * width)
          rises.push_back(at);
      }
      // Two rises are the fewest that bound a period. n rises hold n - 1 periods, so rises at 0,
      // 48 and 96 give 2 * 48000 / 96 = 1000 Hz.
      ASSERT_GE(rises.size(), 2u);
      const double made = (rises.size() - 1) * Rate / (rises.back() - rises.front());
      EXPECT_NEAR(profile[i], made, made * 0.03) << "slice " << i;
      if (i == 0) continue;
      if (c.from > c.to)
        EXPECT_GT(profile[i], profile[i - 1]) << "slice " << i;
      else
        EXPECT_LT(profile[i], profile[i - 1]) << "slice " << i;
    }
    // Near the ends the pitch is that of the first and last half-periods.
    const auto ends = test::Pitch_Profile(s, first, last, 100, Rate);
    // A hundredth of 0.3 s is 3 ms, which still holds more than three periods at 1250 Hz.
    EXPECT_NEAR(ends.front(), c.first_hz, c.first_hz * 0.08);
    EXPECT_NEAR(ends.back(), c.last_hz, c.last_hz * 0.08);
  }
}

TEST(SpeakerSound, TimerToneAtItsFrequencyAndSilenceAfter) {
  test::Rig rig;
  rig.machine.speaker().Tone_On(880);
  rig.machine.Delay(200ms);
  rig.machine.speaker().Tone_Off();
  const auto edges = rig.machine.speaker().Take_Edges();
  SpeakerSound sound(Rate);
  std::vector<float> s;
  for (const auto& e : edges) sound.Add(e);
  EXPECT_FALSE(sound.Silent());
  sound.Render_To(edges.back().at + 100ms, s);
  EXPECT_TRUE(sound.Silent());
  const auto profile = test::Pitch_Profile(s, Rate / 50, Rate / 5, 3, Rate);
  for (double hz : profile) EXPECT_NEAR(hz, 880.0, 5.0);
  // The tail after the tone stops is quiet.
  for (std::size_t i = Sample_At(edges.back().at + 60ms); i < s.size(); ++i)
    ASSERT_LT(std::abs(s[i]), 1e-3) << i;
}

TEST(SpeakerSound, ATonePastHearingAndAStillConeAreSilent) {
  SpeakerSound sound(Rate);
  std::vector<float> s;
  // Divisor 2: about 600 kHz, far past what the sample rate holds.
  sound.Add({1ms, pc::Speaker::Gate_Bit | pc::Speaker::Data_Bit, 2});
  sound.Add({50ms, 0, 2});
  sound.Render_To(200ms, s);
  double before = 0, during = 0;
  // The range starts 19 ms after the edge at 1 ms and stops before the one at 50 ms, so it holds
  // neither step.
  for (std::size_t i = Sample_At(20ms); i < Sample_At(45ms); ++i)
    during = std::max(during, static_cast<double>(std::abs(s[i])));
  // A band-limited step begins to move before its edge, so exact zeros are expected only up to
  // half a step's width before 1 ms.
  for (std::size_t i = 0; i < Sample_At(1ms) - SpeakerSound::Step_Half_Width; ++i)
    before = std::max(before, static_cast<double>(std::abs(s[i])));
  EXPECT_EQ(before, 0.0);
  EXPECT_LT(during, 0.01);  // only the click of the cone moving to its middle, died away
  EXPECT_TRUE(sound.Silent());

  // Skipping ahead while silent renders no silence in between, and sound resumes after it.
  sound.Skip_To(10s);
  EXPECT_GE(sound.Rendered_To(), 10s - 1ms);
  s.clear();
  sound.Add({10s + 1ms, pc::Speaker::Data_Bit, 0});
  sound.Render_To(10s + 20ms, s);
  // Rendering on from 200 ms would give over 470,000 samples. After the skip only about 20 ms is
  // left to render, some 960 samples, which is under the bound of 1200.
  EXPECT_LT(s.size(), static_cast<std::size_t>(Rate / 40));
  EXPECT_GT(*std::max_element(s.begin(), s.end()), 0.2f);
}

TEST(WavFile, HeaderAndClippedSixteenBitSamples) {
  const std::string wav = frontend::core::Wav_Bytes({0.0f, 0.5f, -2.0f}, 22050);
  ASSERT_EQ(wav.size(), 44u + 6u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(wav.substr(36, 4), "data");
  const auto u32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, wav.data() + at, 4);
    return v;
  };
  const auto i16 = [&](std::size_t at) {
    std::int16_t v = 0;
    std::memcpy(&v, wav.data() + at, 2);
    return v;
  };
  // The RIFF size leaves out the first 8 bytes: 50 - 8 = 42. The byte rate further down is 22050 *
  // 2, for one channel of 16 bits.
  EXPECT_EQ(u32(4), 42u);
  EXPECT_EQ(u32(24), 22050u);
  EXPECT_EQ(u32(28), 44100u);
  EXPECT_EQ(u32(40), 6u);
  EXPECT_EQ(i16(44), 0);
  // 0.5 * 32767 = 16383.5 goes up to 16384, while -2.0 is clipped to -1.0 and gives -32767, not
  // -32768.
  EXPECT_EQ(i16(46), 16384);
  EXPECT_EQ(i16(48), -32767);
}

}  // namespace

namespace {

TEST(SpeakerSound, TheIntroSoundsAsTwoSweepsUpThenDown) {
  test::Rig rig;
  shell::Program program(rig.machine);
  std::vector<pc::Speaker::Edge> edges;
  rig.script.Then([&] { edges = rig.machine.speaker().Take_Edges(); }).Key(pc::keys::Alt('x'));
  rig.Run([&] { program.Run(); });
  // Two sweeps of 1200 toggles each, so index 1199 is the last toggle of the first sweep.
  ASSERT_EQ(edges.size(), 2400u);
  const std::vector<float> s = Render(edges, edges.back().at + 100ms);
  // Two loud stretches with the intro's pause between them.
  const std::size_t split = Sample_At(edges[1199].at + 10ms);
  const std::vector<float> first(s.begin(), s.begin() + static_cast<long>(split));
  const std::vector<float> second(s.begin() + static_cast<long>(split), s.end());
  const test::Span a = test::Loud_Span(first, 0.1), b = test::Loud_Span(second, 0.1);
  EXPECT_NEAR(static_cast<double>(a.last - a.first) / Rate, 0.3006, 0.006);
  EXPECT_NEAR(static_cast<double>(b.last - b.first) / Rate, 0.3006, 0.006);
  // b counts from the split, so the split is added back before the end of a is taken off.
  EXPECT_GT(static_cast<double>(split + b.first - a.last) / Rate, 0.7);  // the pause
  const auto up = test::Pitch_Profile(first, a.first, a.last, 5, Rate);
  const auto down = test::Pitch_Profile(second, b.first, b.last, 5, Rate);
  EXPECT_TRUE(std::is_sorted(up.begin(), up.end())) << up.front() << " .. " << up.back();
  EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend())) << down.front() << " .. " << down.back();
}

}  // namespace
