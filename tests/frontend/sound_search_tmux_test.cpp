// In a terminal the sound libraries come with the window module, which is loaded only where a
// sound device may be there, and then after the first picture: a machine without one starts as
// fast as the program alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/built_program.h"
#include "support/tmux_session.h"

namespace {

using namespace std::chrono_literals;

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Module_Loaded(int pid) {
  return Read("/proc/" + std::to_string(pid) + "/maps").find("vkcappgen-sdl.so") !=
         std::string::npos;
}

TEST(SoundSearchTmux, TheWindowModuleIsLoadedOnlyWhereASoundDeviceMayBe) {
  if (!test::Have_Tmux()) GTEST_SKIP() << "tmux is not installed";
  struct stat st {};
  if (::stat(test::Built_Program("vkcappgen-sdl.so").c_str(), &st) != 0)
    GTEST_SKIP() << "a build without the window module";
  if (std::filesystem::exists("/dev/snd")) GTEST_SKIP() << "this machine has sound devices";
  const struct {
    const char* env;
    bool loaded;
  } cases[] = {
      {"SDL_AUDIODRIVER= PULSE_SERVER= XDG_RUNTIME_DIR=", false},
      {"SDL_AUDIODRIVER=dummy", true},  // a sound driver asked for by name
  };
  for (const auto& c : cases) {
    test::TmuxSession t(80, 25, test::Built_Program("vkcappgen"), c.env);
    ASSERT_TRUE(t.Started()) << t.Failure();
    ASSERT_TRUE(t.Wait_For([](const std::string& text) {
      return text.find("Slap Enter") != std::string::npos;
    })) << t.Text();
    const int pid = t.Program_Pid();
    ASSERT_GT(pid, 0) << c.env;
    if (c.loaded) {
      // Looked for in the background once the first picture was up; the limit is far above it.
      const auto until = std::chrono::steady_clock::now() + 10s;
      while (!Module_Loaded(pid) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(Module_Loaded(pid), c.loaded) << c.env;
  }
}

}  // namespace
