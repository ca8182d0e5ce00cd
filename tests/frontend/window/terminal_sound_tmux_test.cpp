// The program in a terminal with a sound device: the window module is loaded for the sound once
// the first picture is up, and the intro's two sweeps sound as the window plays them.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/core/module/module_speaker.h"
#include "frontend/core/sound/sound_measure.h"
#include "support/tmux_session.h"

namespace {

using namespace std::chrono_literals;

TEST(TerminalSound, TheIntrosSweepsSoundThroughTheDeviceFoundAfterTheFirstPicture) {
  if (!test::Have_Tmux()) GTEST_SKIP() << "tmux is not installed";
  char path[] = "/tmp/vkc-terminal-audio-XXXXXX";
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  ::close(fd);
  {
    test::TmuxSession t(80, 25, test::Built_Program("vkcappgen"),
                        std::string("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=") + path);
    ASSERT_TRUE(t.Started()) << t.Failure();
    ASSERT_TRUE(t.Wait_For_Text("Slap Enter")) << t.Text();
    ASSERT_TRUE(t.Keys("M-x"));
    ASSERT_TRUE(t.Wait_For(
        [](const std::string& text) { return text.find("Slap Enter") == std::string::npos; }));
  }
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ::unlink(path);
  const std::vector<float> s = test::Float_Samples(bytes);
  const auto [first, second] = test::Two_Halves(s);
  ASSERT_FALSE(first.empty()) << s.size() << " samples, none loud";
  const int rate = frontend::core::ModuleSpeaker::Sample_Rate;
  const auto seconds = [rate](std::size_t n) { return static_cast<double>(n) / rate; };
  for (const auto* half : {&first, &second}) {
    const test::Span span = test::Loud_Span(*half, 0.1);
    EXPECT_NEAR(seconds(test::Without_Dry_Gaps(*half, span).size()), 0.3006, 0.04);
  }
}

}  // namespace
