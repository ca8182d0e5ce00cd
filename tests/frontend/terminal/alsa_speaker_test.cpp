// The speaker through ALSA's own devices that need no sound card: a file device over a null
// one writes what it is given to a file, so the test hears what was played; a card that is not
// there opens nothing and says nothing. (A null device takes samples at once, so how far the
// speaker keeps ahead of a real device's playing is not seen here.)
#include "frontend/terminal/alsa_speaker.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/core/sound/sound_measure.h"
#include "support/rig.h"
#include "support/temp_dir.h"

namespace {

using frontend::terminal::AlsaSpeaker;
using namespace std::chrono_literals;

// An ALSA configuration of the test's own, in place of the machine's, for the devices opened
// while it lives.
class AlsaConfig {
 public:
  explicit AlsaConfig(const std::string& text) {
    const std::filesystem::path file = dir_.Path() / "asound.conf";
    std::ofstream(file) << text;
    ::setenv("ALSA_CONFIG_PATH", file.c_str(), 1);
  }
  ~AlsaConfig() { ::unsetenv("ALSA_CONFIG_PATH"); }
  AlsaConfig(const AlsaConfig&) = delete;
  AlsaConfig& operator=(const AlsaConfig&) = delete;

  // A default device that writes the samples it is given to out.raw in `dir`, through `slave`,
  // and keeps the file when it is opened again.
  static std::string File_Device(const test::TempDir& dir, const std::string& slave) {
    return "pcm.default { type file slave.pcm " + slave + " file \"" +
           (dir.Path() / "out.raw").string() + "\" format raw truncate false }\n";
  }
  const test::TempDir& Dir() const { return dir_; }

 private:
  test::TempDir dir_;
};

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<float> Samples(const std::string& bytes, bool floats) {
  std::vector<float> s;
  if (floats) {
    s.resize(bytes.size() / sizeof(float));
    std::memcpy(s.data(), bytes.data(), s.size() * sizeof(float));
    return s;
  }
  std::vector<std::int16_t> words(bytes.size() / sizeof(std::int16_t));
  std::memcpy(words.data(), bytes.data(), words.size() * sizeof(std::int16_t));
  for (std::int16_t w : words) s.push_back(static_cast<float>(w) / 32768.0f);
  return s;
}

// How many of this process's open files are `path`.
int Times_Open(const std::filesystem::path& path) {
  int open = 0;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(fd.path(), error) == path) ++open;
  }
  return open;
}

// The machine's speaker played through `speaker` in turns of 10 ms, as the terminal's loop
// calls it while it sounds.
struct Player {
  test::Rig rig;
  AlsaSpeaker& speaker;
  void Run(pc::Duration span) {
    pc::Machine& m = rig.machine;
    for (pc::Duration t{0}; t < span; t += 10ms) {
      m.clock().Advance(10ms);
      speaker.Play(m.speaker().Take_Edges(), m.clock().Now());
    }
  }
  void Beep(int hz, pc::Duration length) {
    rig.machine.speaker().Tone_On(hz);
    Run(length);
    rig.machine.speaker().Tone_Off();
    Run(100ms);
  }
};

TEST(AlsaSpeaker, WhatIsPlayedReachesTheDeviceAsFloatsOrAsSixteenBitSamples) {
  const struct {
    const char* slave;
    bool floats;
  } cases[] = {
      {"{ type null }", true},
      // A device for integer samples only: the speaker converts to 16 bits.
      {"{ type linear slave { pcm { type null } format S32_LE } }", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slave);
    test::TempDir dir;
    AlsaConfig config(AlsaConfig::File_Device(dir, c.slave));
    {
      const std::unique_ptr<AlsaSpeaker> speaker = AlsaSpeaker::Open();
      ASSERT_NE(speaker, nullptr);
      EXPECT_EQ(speaker->Rate(), AlsaSpeaker::Wanted_Rate);
      EXPECT_EQ(speaker->Takes_Floats(), c.floats);
      Player player{{}, *speaker};
      player.Beep(1000, 300ms);
      speaker->Play_Out(1s);
    }
    const std::vector<float> s = Samples(Read(dir.Path() / "out.raw"), c.floats);
    const test::Span loud = test::Loud_Span(s, 0.1);
    ASSERT_GT(loud.last, loud.first) << s.size() << " samples, none loud";
    EXPECT_NEAR(static_cast<double>(loud.last - loud.first) / AlsaSpeaker::Wanted_Rate, 0.3, 0.02);
    for (double hz : test::Pitch_Profile(s, loud.first, loud.last, 3, AlsaSpeaker::Wanted_Rate))
      EXPECT_NEAR(hz, 1000, 10);
  }
}

TEST(AlsaSpeaker, ASilentDeviceIsClosedAndTheNextBurstOpensItAgain) {
  test::TempDir dir;
  AlsaConfig config(AlsaConfig::File_Device(dir, "{ type null }"));
  // A file device that keeps its files makes a new one each time it is opened.
  const std::filesystem::path first = dir.Path() / "out.raw";
  const std::filesystem::path second = dir.Path() / "out.raw.0001";
  {
    const std::unique_ptr<AlsaSpeaker> speaker = AlsaSpeaker::Open();
    ASSERT_NE(speaker, nullptr);
    Player player{{}, *speaker};
    pc::Machine& m = player.rig.machine;
    player.Beep(1000, 200ms);
    EXPECT_EQ(Times_Open(first), 1);
    player.Run(1500ms);
    EXPECT_EQ(Times_Open(first), 0) << "still open after a long silence";
    EXPECT_EQ(speaker->Next_Call(m.clock().Now()), std::nullopt);
    player.Beep(500, 200ms);
    EXPECT_EQ(Times_Open(second), 1);
    speaker->Play_Out(1s);
  }
  // Each burst whole, at its own pitch.
  const int rate = AlsaSpeaker::Wanted_Rate;
  for (const auto& [file, hz] : {std::pair{first, 1000.0}, std::pair{second, 500.0}}) {
    SCOPED_TRACE(file.string());
    const std::vector<float> s = Samples(Read(file), true);
    const test::Span loud = test::Loud_Span(s, 0.1);
    ASSERT_GT(loud.last, loud.first);
    EXPECT_NEAR(static_cast<double>(loud.last - loud.first) / rate, 0.2, 0.02);
    EXPECT_NEAR(test::Pitch_Profile(s, loud.first, loud.last, 1, rate)[0], hz, 10);
  }
}

TEST(AlsaSpeaker, WithoutADeviceNothingOpensAndNothingIsSaid) {
  const char* const configs[] = {
      "pcm.default { type hw card 7 }\n",       // a card that is not there
      "pcm.default { type no_such_plugin }\n",  // a plugin that is not installed
      "pcm.elsewhere { type null }\n",          // no default device at all
  };
  for (const char* text : configs) {
    SCOPED_TRACE(text);
    AlsaConfig config(text);
    // Standard error into a file of the test's while the device is looked for.
    const std::filesystem::path said = config.Dir().Path() / "stderr";
    const int file = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(file, STDERR_FILENO);
    const std::unique_ptr<AlsaSpeaker> speaker = AlsaSpeaker::Open();
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::close(file);
    EXPECT_EQ(speaker, nullptr);
    EXPECT_EQ(Read(said), "");
  }
}

}  // namespace
