// The real program in a window on a real X server (Xvfb): the main menu as it shows on the
// screen, closing the window, and the intro's sound as the sound device got it (SDL's disk
// driver). Skipped where Xvfb or xwd is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "frontend/core/module/module_speaker.h"
#include "frontend/core/raster/picture_fit.h"
#include "frontend/core/raster/text_raster.h"
#include "frontend/core/sound/sound_measure.h"
#include "pc/pc_keys.h"
#include "shell/program.h"
#include "support/built_program.h"
#include "support/rig.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using frontend::core::TextRaster;

bool Have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Read_File(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Program_Path() {
  return test::Built_Program("vkcappgen");
}

template <typename F>
bool Eventually(F ready, std::chrono::milliseconds limit = 60s) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (ready()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return ready();
}

// A screenshot in X's own dump format: 32-bit pixels of a true-colour visual.
struct Shot {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB
};

std::optional<Shot> Parse_Xwd(const std::string& bytes) {
  const auto field = [&](int i) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 4 * i;
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
  };
  if (bytes.size() < 100) return std::nullopt;
  const std::uint32_t header = field(0), width = field(4), height = field(5);
  const std::uint32_t byte_order = field(7), bpp = field(11), line = field(12), ncolors = field(19);
  const std::size_t start = header + ncolors * 12;
  if (bpp != 32 || bytes.size() < start + std::size_t{line} * height) return std::nullopt;
  Shot shot{static_cast<int>(width), static_cast<int>(height), {}};
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const auto* p =
          reinterpret_cast<const unsigned char*>(bytes.data()) + start + y * line + 4 * x;
      const std::uint32_t v = byte_order == 0 ? (p[3] << 24 | p[2] << 16 | p[1] << 8 | p[0])
                                              : (p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]);
      shot.rgb.push_back(v & 0xFFFFFF);
    }
  }
  return shot;
}

// The mean colour of a rectangle, per channel.
std::array<double, 3> Mean(const std::vector<std::uint32_t>& px, int stride, double x0, double y0,
                           double x1, double y1) {
  std::array<double, 3> sum{};
  int n = 0;
  for (int y = static_cast<int>(std::ceil(y0)); y < static_cast<int>(std::floor(y1)); ++y) {
    for (int x = static_cast<int>(std::ceil(x0)); x < static_cast<int>(std::floor(x1)); ++x) {
      const std::uint32_t v = px[static_cast<std::size_t>(y * stride + x)];
      sum[0] += (v >> 16) & 0xFF;
      sum[1] += (v >> 8) & 0xFF;
      sum[2] += v & 0xFF;
      ++n;
    }
  }
  for (double& s : sum) s /= std::max(n, 1);
  return sum;
}

// Cells of the page, 0-based: the whole page unless said.
struct Cells {
  int column = 0, row = 0, columns = 80, rows = 25;
};

// How many parts of the picture differ from the expected picture, comparing the mean colours
// of each cell's quarters (left and right, upper and lower), fine enough to tell a slanted
// capital from an upright one. Smoothing can make a few of a thin glyph's quarters differ.
int Differing_Parts(const Shot& shot, const TextRaster& expected, Cells cells = {}) {
  const frontend::core::Rect pic = frontend::core::Fit_Picture(shot.width, shot.height);
  const double sx = static_cast<double>(pic.w) / expected.Width();
  const double sy = static_cast<double>(pic.h) / expected.Height();
  int differing = 0;
  for (int row = cells.row * 2; row < (cells.row + cells.rows) * 2; ++row) {
    for (int col = cells.column * 2; col < (cells.column + cells.columns) * 2; ++col) {
      // 4.5 by 8 pixels of the page, less a pixel of blur at each side on the screen.
      const double x0 = col * 4.5, x1 = x0 + 4.5, y0 = row * 8.0, y1 = y0 + 8.0;
      const auto want = Mean(expected.Pixels(), expected.Width(), x0, y0, x1, y1);
      const auto got = Mean(shot.rgb, shot.width, pic.x + x0 * sx + 1, pic.y + y0 * sy + 1,
                            pic.x + x1 * sx - 1, pic.y + y1 * sy - 1);
      for (int c = 0; c < 3; ++c) {
        if (std::abs(want[c] - got[c]) > 48) {
          ++differing;
          break;
        }
      }
    }
  }
  return differing;
}

struct Xvfb {
  fs::path dir;
  std::string display;
  Xvfb() {
    char tmpl[] = "/tmp/vkc-xvfb-XXXXXX";
    dir = mkdtemp(tmpl);
    const std::string cmd = "Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>" +
                            (dir / "display").string() + " >/dev/null 2>&1 & echo $! >" +
                            (dir / "xvfb.pid").string();
    std::system(cmd.c_str());
    Eventually([&] { return Read_File(dir / "display").find('\n') != std::string::npos; }, 30s);
    const std::string n = Read_File(dir / "display");
    if (!n.empty()) display = ":" + n.substr(0, n.find('\n'));
  }
  ~Xvfb() {
    // A program a failed check left running goes first, then the server.
    std::system(("kill -9 $(cat " + (dir / "pid").string() + ") 2>/dev/null").c_str());
    std::system(("kill $(cat " + (dir / "xvfb.pid").string() + ") 2>/dev/null").c_str());
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
};

// Starts the program in a window on `x`: its exit code goes to the file rc, what it writes to
// out and err, all in x.dir.
void Start_In_Window(const Xvfb& x, const std::string& environment) {
  const std::string run = "cd " + x.dir.string() + " && (DISPLAY=" + x.display +
                          " ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 " + environment + " " +
                          Program_Path() + " --window >out 2>err & echo $! >pid; wait $!; " +
                          "echo $? >rc) &";
  std::system(run.c_str());
}

TEST(WindowXvfb, MainMenuInTheOwnFontOnScreenTheIntroSweepsHeardAndClosingEndsIt) {
  if (!Have("Xvfb") || !Have("xwd")) GTEST_SKIP() << "Xvfb or xwd is not installed";
  Xvfb x;
  ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";

  // The main menu as the program draws it, in the window's terms.
  test::Rig rig;
  shell::Program program(rig.machine);
  TextRaster expected(true), standard(true);
  pc::Machine rom_machine(rig.script);  // the same page in the standard font, to tell them apart
  rig.script
      .Then([&] {
        expected.Draw(rig.machine.video(), rig.machine.char_generator(), {});
        rom_machine.video().Write_Page(rig.machine.video().Text_Page());
        rom_machine.video().Set_Cursor_Type(0x20, 0);
        standard.Draw(rom_machine.video(), rom_machine.char_generator(), {});
      })
      .Key(pc::keys::Alt('x'));
  rig.Run([&] { program.Run(); });

  const fs::path audio = x.dir / "audio.raw";
  Start_In_Window(x, "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + audio.string());

  std::optional<Shot> shot;
  int differing = -1;
  const bool shown = Eventually([&] {
    std::system(("DISPLAY=" + x.display + " xwd -silent -name VKCAppGen >" +
                 (x.dir / "shot.xwd").string() + " 2>/dev/null")
                    .c_str());
    shot = Parse_Xwd(Read_File(x.dir / "shot.xwd"));
    differing = shot ? Differing_Parts(*shot, expected) : -1;
    return shot && differing >= 0 && differing <= 4;  // smoothing may turn a few quarters
  });
  EXPECT_TRUE(shown) << differing << " parts differ";
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width * 3, shot->height * 4);
  // It is the program's own font that shows, not the standard one: the picture is far nearer the
  // page in it than the page in the standard shapes, which most of its letters still resemble.
  EXPECT_GT(Differing_Parts(*shot, standard), differing + 6) << "own font: " << differing;

  // Closing ends the program cleanly; SIGTERM is how a window manager's close arrives here.
  std::system(("kill -TERM $(cat " + (x.dir / "pid").string() + ")").c_str());
  ASSERT_TRUE(Eventually([&] { return !Read_File(x.dir / "rc").empty(); }, 30s));
  EXPECT_EQ(Read_File(x.dir / "rc"), "0\n");

  // The sound device got the intro: two sweeps with the pause between them.
  const std::string bytes = Read_File(audio);
  const std::vector<float> s = test::Float_Samples(bytes);
  const int rate = frontend::core::ModuleSpeaker::Sample_Rate;
  const auto [first, second] = test::Two_Halves(s);
  ASSERT_FALSE(first.empty());
  const test::Span a = test::Loud_Span(first, 0.1), b = test::Loud_Span(second, 0.1);
  // Measured on what the program made: where a loaded machine let the device run dry, the
  // device's silence is left out.
  const std::vector<float> rising = test::Without_Dry_Gaps(first, a);
  const std::vector<float> falling = test::Without_Dry_Gaps(second, b);
  const auto seconds = [rate](std::size_t n) { return static_cast<double>(n) / rate; };
  EXPECT_NEAR(seconds(rising.size()), 0.3006, 0.04)
      << seconds(a.last - a.first - rising.size()) << " s of the device's silence left out";
  EXPECT_NEAR(seconds(falling.size()), 0.3006, 0.04)
      << seconds(b.last - b.first - falling.size()) << " s of the device's silence left out";
  const auto up = test::Pitch_Profile(rising, 0, rising.size(), 5, rate);
  const auto down = test::Pitch_Profile(falling, 0, falling.size(), 5, rate);
  EXPECT_TRUE(std::is_sorted(up.begin(), up.end())) << up.front() << " .. " << up.back();
  EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend())) << down.front() << " .. " << down.back();
}

// The about box as the window shows it when the host's pointer never moved over the window
// (which came up under it, in the middle of the screen): the page alone, no pointer block on
// the cell in the middle of it.
TEST(WindowXvfb, AMessageBoxShowsNoPointerWhileTheHostPointerNeverCameOverTheWindow) {
  if (!Have("Xvfb") || !Have("xwd") || !Have("xdotool"))
    GTEST_SKIP() << "Xvfb, xwd or xdotool is not installed";
  Xvfb x;
  ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
  test::Rig rig;
  shell::Program program(rig.machine);
  TextRaster menu(true), expected(true);
  rig.script.Then([&] { menu.Draw(rig.machine.video(), rig.machine.char_generator(), {}); })
      .Key(pc::keys::Alt('a'))
      .Then([&] {
        // The driver's pointer is shown, in the middle of the page, where the box has text.
        ASSERT_TRUE(rig.machine.mouse().Pointer_Shown());
        expected.Draw(rig.machine.video(), rig.machine.char_generator(), {});
      })
      .Key(pc::keys::Esc)
      .Key(pc::keys::Alt('x'));
  rig.Run([&] { program.Run(); });

  Start_In_Window(x, "SDL_AUDIODRIVER=dummy");
  int differing = -1;
  std::optional<Shot> shot;
  const auto shot_differs_from = [&](const TextRaster& want) {
    std::system(("DISPLAY=" + x.display + " xwd -silent -name VKCAppGen >" +
                 (x.dir / "shot.xwd").string() + " 2>/dev/null")
                    .c_str());
    shot = Parse_Xwd(Read_File(x.dir / "shot.xwd"));
    return differing = shot ? Differing_Parts(*shot, want) : -1;
  };
  // The menu is up (but for the pointer's cell, in the old way of drawing it) ...
  ASSERT_TRUE(Eventually([&] {
    const int d = shot_differs_from(menu);
    return d >= 0 && d <= 4;
  })) << differing
      << " parts differ from the menu; the program wrote: " << Read_File(x.dir / "err")
      << " and ended with: " << Read_File(x.dir / "rc");
  // ... and Alt-A opens the box, with no pointer on it.
  std::system(("DISPLAY=" + x.display + " xdotool key alt+a >/dev/null 2>&1").c_str());
  const bool shown = Eventually(
      [&] {
        const int d = shot_differs_from(expected);
        return d >= 0 && d <= 8;
      },
      20s);
  ASSERT_TRUE(shown) << differing << " parts differ from the about box";
  // The middle cell, where the driver's pointer is (the "u" of a name), shows as on the page;
  // the pointer's block would have turned every quarter of it.
  EXPECT_EQ(Differing_Parts(*shot, expected, {39, 11, 3, 3}), 0);
  std::system(("kill -TERM $(cat " + (x.dir / "pid").string() + ")").c_str());
  ASSERT_TRUE(Eventually([&] { return !Read_File(x.dir / "rc").empty(); }, 30s));
}

// An X server that goes away ends the program with a line that says so, whatever it was doing
// (here: the intro, or the menu waiting for a key).
TEST(WindowXvfb, TheDisplayGoingAwayEndsTheProgramWithALine) {
  if (!Have("Xvfb") || !Have("xwd")) GTEST_SKIP() << "Xvfb or xwd is not installed";
  for (const auto after : {0ms, 2500ms}) {
    Xvfb x;
    ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
    Start_In_Window(x, "SDL_AUDIODRIVER=dummy");
    // The window shows its first picture: something on it is not black.
    ASSERT_TRUE(Eventually([&] {
      std::system(("DISPLAY=" + x.display + " xwd -silent -name VKCAppGen >" +
                   (x.dir / "shot.xwd").string() + " 2>/dev/null")
                      .c_str());
      const std::optional<Shot> shot = Parse_Xwd(Read_File(x.dir / "shot.xwd"));
      return shot && std::any_of(shot->rgb.begin(), shot->rgb.end(),
                                 [](std::uint32_t rgb) { return rgb != 0; });
    })) << "no picture";
    std::this_thread::sleep_for(after);
    std::system(("kill -9 $(cat " + (x.dir / "xvfb.pid").string() + ")").c_str());
    ASSERT_TRUE(Eventually([&] { return !Read_File(x.dir / "rc").empty(); }, 30s))
        << "still running " << after.count() << " ms in";
    EXPECT_EQ(Read_File(x.dir / "rc"), "1\n");
    const std::string err = Read_File(x.dir / "err");
    EXPECT_EQ(err.substr(err.rfind('\n', err.size() - 2) + 1),
              "vkcappgen: the window's display went away\n")
        << err;
  }
}

}  // namespace
