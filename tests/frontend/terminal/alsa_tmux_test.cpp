// The program in a terminal whose user's ALSA configuration names a device: the speaker plays
// through ALSA alone, the window library never loaded; where no ALSA device opens, the window
// module's sound is tried instead where it may find a device; a user who names a driver for the
// window library gets it.
// Nothing of the sound system's ever shows on the terminal or on standard error.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "frontend/core/sound/sound_measure.h"
#include "frontend/terminal/alsa_speaker.h"
#include "support/built_program.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace {

using namespace std::chrono_literals;

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Maps(int pid, const std::string& name) {
  return Read("/proc/" + std::to_string(pid) + "/maps").find(name) != std::string::npos;
}

bool Has_Open(int pid, const std::filesystem::path& file) {
  std::error_code error;
  for (const auto& fd :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    std::error_code unreadable;
    if (std::filesystem::read_symlink(fd.path(), unreadable) == file) return true;
  }
  return false;
}

// Until `holds`, or far longer than it takes on an idle machine.
template <typename Condition>
bool Eventually(Condition holds) {
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (!holds()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

bool Have_Module() {
  struct stat st {};
  return ::stat(test::Built_Program("vkcappgen-sdl.so").c_str(), &st) == 0;
}

// One run of the program with HOME in a folder of the test's, holding an .asoundrc whose
// default device is a file device and `asoundrc` after it: to the menu, a look at the sound
// there (`at_menu`), then Alt-X. What the program wrote on standard error and its exit code.
struct ProgramRun {
  test::TempDir home;
  std::filesystem::path out = home.Path() / "out.raw";
  std::string said, exit;
  int pid = -1;
  bool alsa_loaded = false, module_loaded = false;
};

void Run_Program(ProgramRun& r, const std::string& asoundrc, const std::string& env,
                 const std::function<void(ProgramRun&)>& at_menu = {}) {
  std::ofstream(r.home.Path() / ".asoundrc") << "pcm.!default { type file slave.pcm null file \"" +
                                                    r.out.string() + "\" format raw }\n" + asoundrc;
  const std::string dir = r.home.Path().string();
  const std::string command =
      "HOME=" + test::Shell_Quote(dir) +
      " ALSA_CONFIG_PATH= XDG_CONFIG_HOME= " + test::Shell_Quote(test::Built_Program("vkcappgen")) +
      " 2>" + test::Shell_Quote(dir + "/said") + "; echo $? >" + test::Shell_Quote(dir + "/exit");
  test::TmuxSession t(80, 25, "sh -c " + test::Shell_Quote(command), env);
  ASSERT_TRUE(t.Started()) << t.Failure();
  ASSERT_TRUE(t.Wait_For_Text("Slap Enter")) << t.Text();
  r.pid = t.Program_Pid();
  ASSERT_GT(r.pid, 0);
  if (at_menu) at_menu(r);
  r.alsa_loaded = Maps(r.pid, "libasound.so");
  r.module_loaded = Maps(r.pid, "vkcappgen-sdl.so");
  ASSERT_TRUE(t.Keys("M-x"));
  ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(r.home.Path() / "exit"); }));
  // The shell writes the line just after making the file.
  Eventually([&] { return !Read(r.home.Path() / "exit").empty(); });
  r.said = Read(r.home.Path() / "said");
  r.exit = Read(r.home.Path() / "exit");
}

TEST(AlsaTmux, TheIntrosSweepsPlayThroughALSAAndTheDeviceClosesAtTheQuietMenu) {
  if (!test::Have_Tmux()) GTEST_SKIP() << "tmux is not installed";
  bool closed = false;
  ProgramRun run;
  ASSERT_NO_FATAL_FAILURE(Run_Program(run, "", "SDL_AUDIODRIVER=", [&](ProgramRun& r) {
    // The intro's sweeps are over by the menu; a second of silence later the device is closed.
    closed = Eventually([&] { return !Has_Open(r.pid, r.out); });
  }));
  EXPECT_TRUE(closed) << "the sound device stayed open at the quiet menu";
  EXPECT_TRUE(run.alsa_loaded);
  EXPECT_FALSE(run.module_loaded) << "the window library was loaded for the sound";
  EXPECT_EQ(run.exit, "0\n");
  EXPECT_EQ(run.said, "");
  // The two sweeps, each as long as the program plays it.
  const std::string bytes = Read(run.out);
  const std::vector<float> s = test::Float_Samples(bytes);
  const auto [first, second] = test::Two_Halves(s);
  ASSERT_FALSE(first.empty()) << s.size() << " samples, none loud";
  const double rate = frontend::terminal::AlsaSpeaker::Wanted_Rate;
  for (const auto* half : {&first, &second}) {
    const test::Span span = test::Loud_Span(*half, 0.1);
    EXPECT_NEAR(static_cast<double>(test::Without_Dry_Gaps(*half, span).size()) / rate, 0.3006,
                0.04);
  }
}

TEST(AlsaTmux, WhereNoALSADeviceOpensTheWindowModulesSoundIsTriedOnlyWhereItMayFindOne) {
  if (!test::Have_Tmux()) GTEST_SKIP() << "tmux is not installed";
  if (std::filesystem::exists("/dev/snd")) GTEST_SKIP() << "this machine has sound devices";
  // A sound server's socket that the window library may reach (here a file that answers
  // nothing), or none.
  test::TempDir runtime;
  std::filesystem::create_directory(runtime.Path() / "pulse");
  std::ofstream(runtime.Path() / "pulse" / "native") << "";
  const struct {
    std::string env;
    bool module;
  } cases[] = {
      {"SDL_AUDIODRIVER= PULSE_SERVER= XDG_RUNTIME_DIR=" +
           test::Shell_Quote(runtime.Path().string()),
       Have_Module()},
      {"SDL_AUDIODRIVER= PULSE_SERVER= XDG_RUNTIME_DIR=", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.env);
    ProgramRun run;
    ASSERT_NO_FATAL_FAILURE(
        Run_Program(run, "pcm.!default { type hw card 7 }\n", c.env, [&](ProgramRun& r) {
          if (c.module) Eventually([&] { return Maps(r.pid, "vkcappgen-sdl.so"); });
        }));
    EXPECT_TRUE(run.alsa_loaded);
    EXPECT_EQ(run.module_loaded, c.module);
    EXPECT_FALSE(std::filesystem::exists(run.out));
    EXPECT_EQ(run.exit, "0\n");
    EXPECT_EQ(run.said, "");
  }
}

TEST(AlsaTmux, ADriverNamedForTheWindowLibraryIsUsedInsteadOfALSA) {
  if (!test::Have_Tmux()) GTEST_SKIP() << "tmux is not installed";
  if (!Have_Module()) GTEST_SKIP() << "a build without the window module";
  test::TempDir disk;
  const std::string disk_file = (disk.Path() / "disk.raw").string();
  ProgramRun run;
  ASSERT_NO_FATAL_FAILURE(Run_Program(
      run, "", "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + test::Shell_Quote(disk_file),
      [](ProgramRun& r) { Eventually([&] { return Maps(r.pid, "vkcappgen-sdl.so"); }); }));
  EXPECT_TRUE(run.module_loaded);
  EXPECT_FALSE(std::filesystem::exists(run.out)) << "ALSA's device was opened";
  EXPECT_GT(Read(disk_file).size(), 0u);
  EXPECT_EQ(run.exit, "0\n");
  EXPECT_EQ(run.said, "");
}

}  // namespace
