// The speaker through a device that plays what is queued to it: a device left silent sleeps,
// and the next burst wakes it with its start whole, a lead ahead as any burst.
#include "frontend/core/sound/queued_speaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/rig.h"

namespace {

using frontend::core::QueuedSpeaker;
using namespace std::chrono_literals;
constexpr int Rate = 48000;

// A device whose clock is the test's: what is queued plays as the test says time passes.
struct Device : frontend::core::SampleQueue {
  std::vector<float> played;  // everything queued, in order, silence as queued
  std::size_t waiting = 0;    // samples not yet played
  std::vector<bool> pauses;   // each Pause call
  bool paused = false;
  void Queue(const std::vector<float>& samples) override {
    EXPECT_FALSE(paused) << "queued to a sleeping device";
    played.insert(played.end(), samples.begin(), samples.end());
    waiting += samples.size();
  }
  pc::Duration Queued() const override {
    return pc::Duration{static_cast<std::int64_t>(waiting) * 1'000'000'000 / Rate};
  }
  void Clear() override { waiting = 0; }
  void Pause(bool p) override {
    pauses.push_back(p);
    paused = p;
  }
};

TEST(QueuedSpeaker, ASilentDeviceSleepsAndTheNextBurstWakesItWithItsStart) {
  Device device;
  QueuedSpeaker speaker(device, Rate);
  test::Rig rig;
  pc::Machine& m = rig.machine;
  // Runs the machine on, in turns of 10 ms, as a front-end's loop does while the device plays.
  const auto run = [&](pc::Duration span) {
    for (pc::Duration t{0}; t < span; t += 10ms) {
      m.clock().Advance(10ms);
      speaker.Play(m.speaker().Take_Edges(), m.clock().Now());
      device.waiting -= std::min<std::size_t>(device.waiting, Rate / 100);
    }
  };
  const auto beep = [&] {
    m.speaker().Tone_On(1000);
    run(100ms);
    m.speaker().Tone_Off();
  };
  beep();
  run(500ms);
  EXPECT_TRUE(device.pauses.empty());
  ASSERT_TRUE(speaker.Next_Call(m.clock().Now()));  // it must be called to fall asleep
  run(700ms);
  ASSERT_EQ(device.pauses, std::vector<bool>{true});
  EXPECT_EQ(speaker.Next_Call(m.clock().Now()), std::nullopt);  // asleep: nothing to wake for
  run(5s);
  EXPECT_EQ(device.pauses, std::vector<bool>{true});
  // The next beep wakes it before anything is queued; its first sound comes after the lead of
  // silence, with nothing of its start cut.
  const std::size_t before = device.played.size();
  beep();
  run(300ms);
  EXPECT_EQ(device.pauses, (std::vector<bool>{true, false}));
  const auto loud = std::find_if(device.played.begin() + static_cast<long>(before),
                                 device.played.end(), [](float s) { return std::abs(s) > 0.05f; });
  ASSERT_NE(loud, device.played.end());
  const double lead_ms =
      1000.0 * static_cast<double>(loud - device.played.begin() - static_cast<long>(before)) / Rate;
  const double lead_wanted_ms =
      std::chrono::duration<double, std::milli>(QueuedSpeaker::Lead).count();
  EXPECT_NEAR(lead_ms, lead_wanted_ms, 3);
}

}  // namespace
