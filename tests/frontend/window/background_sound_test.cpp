// The terminal's sound device, looked for in the background: once found it plays what the
// speaker did; when there is none it never claims to be there, so the bell stands in.
#include "frontend/core/sound/background_sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "frontend/core/module/module_speaker.h"
#include "frontend/core/sound/sound_measure.h"
#include "frontend/window/disk_audio.h"
#include "frontend/window/library_leaks.h"
#include "frontend/window/sdl_module.h"
#include "shell/speaker_sweep.h"
#include "support/rig.h"

namespace {

using frontend::core::BackgroundSound;

std::unique_ptr<frontend::core::SpeakerOutput> Open_Device() {
  return frontend::core::ModuleSpeaker::Open(frontend::window::Sdl_Window_Module());
}
using namespace std::chrono_literals;

bool Becomes_Ready(const BackgroundSound& sound, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!sound.Ready() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(5ms);
  return sound.Ready();
}

TEST(BackgroundSoundTest, OnceFoundTheDevicePlaysTheSpeaker) {
  [[maybe_unused]] test::LibraryLeaksIgnored library_leaks;
  const test::DiskAudio audio;
  ASSERT_TRUE(audio.Made());
  {
    BackgroundSound sound(Open_Device);
    ASSERT_TRUE(Becomes_Ready(sound, 5000ms));
    test::Rig rig;
    shell::Speaker_Sweep(rig.machine, 400, 100, 2);
    sound.Play(rig.machine.speaker().Take_Edges(), rig.machine.clock().Now());
    // The device takes what was rendered as it plays: keep the machine going beside it.
    for (int i = 0; i < 60; ++i) {
      std::this_thread::sleep_for(10ms);
      rig.machine.Delay(10ms);
      sound.Play(rig.machine.speaker().Take_Edges(), rig.machine.clock().Now());
    }
  }
  const std::vector<float> s = audio.Samples();
  const test::Span loud = test::Loud_Span(s, 0.1);
  ASSERT_GT(loud.last, loud.first);
  EXPECT_NEAR(
      static_cast<double>(loud.last - loud.first) / frontend::core::ModuleSpeaker::Sample_Rate,
      0.3006, 0.02);
}

TEST(BackgroundSoundTest, WithoutADeviceItNeverSaysItIsReady) {
  [[maybe_unused]] test::LibraryLeaksIgnored library_leaks;
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  BackgroundSound sound(Open_Device);
  EXPECT_FALSE(Becomes_Ready(sound, 300ms));
  test::Rig rig;
  shell::Speaker_Sweep(rig.machine, 400, 100, 2);
  sound.Play(rig.machine.speaker().Take_Edges(), rig.machine.clock().Now());
  EXPECT_EQ(sound.Next_Call(rig.machine.clock().Now()), std::nullopt);
}

}  // namespace
