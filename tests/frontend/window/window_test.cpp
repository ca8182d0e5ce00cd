// The window front-end on SDL's offscreen video and its dummy or disk sound, so that no display
// or sound card is needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "frontend/core/module/module_speaker.h"
#include "frontend/core/module/module_window.h"
#include "frontend/core/sound/sound_measure.h"
#include "frontend/window/disk_audio.h"
#include "frontend/window/library_leaks.h"
#include "frontend/window/sdl_module.h"
#include "pc/pc_keys.h"
#include "pc/program_end.h"
#include "pc/rom_font.h"
#include "shell/speaker_sweep.h"

namespace {

// The window in this process, through the module's own table, as the program uses it.
class WindowHost : public frontend::core::ModuleWindow {
 public:
  explicit WindowHost(const frontend::core::WindowOptions& options)
      : ModuleWindow(frontend::window::Sdl_Window_Module(), options) {}
  // Where the picture is in the offscreen window (no high-density display there).
  frontend::core::Rect Picture() const { return frontend::core::Fit_Picture(960, 720); }
};
using namespace std::chrono_literals;

class WindowTest : public ::testing::Test {
 protected:
  test::LibraryLeaksIgnored library_leaks_;
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Drawn by SDL's software renderer: the GL one loads the GL libraries and unloads them at
    // the end, and the sanitizer's leak checker then reads their freed thread-local blocks.
    setenv("SDL_RENDER_DRIVER", "software", 1);
  }
};

void Push_Key(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

void Push_Text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
  SDL_PushEvent(&e);
}

void Push_Mouse(Uint32 type, int x, int y, Uint8 button = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
  }
  SDL_PushEvent(&e);
}

TEST_F(WindowTest, ShowsThePageAndGivesKeysAndMouseToThePc) {
  WindowHost host({true, false});
  std::string error;
  ASSERT_TRUE(host.Start(error)) << error;
  pc::Machine machine(host);
  machine.mouse().Install(2);
  machine.video().Put_Cell(0, 0, 0xC4, 0x1F);
  machine.video().Set_Cursor_Type(0x20, 0);

  Push_Key(SDL_SCANCODE_F10, SDLK_F10);
  Push_Text("z");
  Push_Key(SDL_SCANCODE_X, SDLK_x, KMOD_LALT);
  machine.Wait_For_Input(machine.clock().Now() + 1s);
  EXPECT_EQ(machine.keyboard().Read_Enhanced(), pc::keys::F(10));
  EXPECT_EQ(machine.keyboard().Read_Enhanced(), pc::keys::Typed('z'));
  // Alt-X carries the Alt flag, so it waits for the keys before it to be read.
  machine.Wait_For_Input(machine.clock().Now() + 1s);
  EXPECT_EQ(machine.keyboard().Read_Enhanced(), (pc::KeyWord{0x2D, 0}));
  EXPECT_TRUE(machine.keyboard().Shift_Flags() & pc::shift::Alt);

  // The picture fills the 4:3 window; a click lands on the cell under it.
  const frontend::core::Rect picture = host.Picture();
  EXPECT_EQ(picture.w * 3, picture.h * 4);
  const int x = picture.x + picture.w * 21 / 80 + 2, y = picture.y + picture.h * 7 / 25 + 2;
  Push_Mouse(SDL_MOUSEBUTTONDOWN, x, y, SDL_BUTTON_LEFT);
  machine.Wait_For_Input(machine.clock().Now() + 1s);
  EXPECT_TRUE(machine.mouse().Is_Down(pc::MouseButton::Left));
  EXPECT_EQ(machine.mouse().X(), 21 * 8);
  EXPECT_EQ(machine.mouse().Y(), 7 * 8);
  // The wheel turned towards the user by two notches over the same cell, then one away.
  for (int notches : {-2, 1}) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = notches;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    wheel.wheel.mouseX = x;
    wheel.wheel.mouseY = y;
    SDL_PushEvent(&wheel);
  }
  machine.Wait_For_Input(machine.clock().Now() + 1s);
  EXPECT_EQ(machine.mouse().Take_Wheel(), 1);
  EXPECT_EQ(machine.mouse().X(), 21 * 8);

  // What the window shows: the glyph, its ninth column repeated for C4h.
  const auto& pixels = host.Raster().Pixels();
  const pc::Glyph& glyph = pc::Rom_Font()[0xC4];
  for (int line = 0; line < 16; ++line) {
    for (int px = 0; px < 9; ++px) {
      const bool on = (glyph[line] >> (px < 8 ? 7 - px : 0)) & 1;
      EXPECT_EQ(pixels[static_cast<std::size_t>(line * 720 + px)], on ? 0xFFFFFFFFu : 0xFF0000AAu)
          << line << "," << px;
    }
  }
}

TEST_F(WindowTest, ClosingTheWindowEndsTheProgram) {
  WindowHost host({false, true});
  std::string error;
  ASSERT_TRUE(host.Start(error)) << error;
  EXPECT_EQ(host.Raster().Width(), 640);
  pc::Machine machine(host);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  try {
    machine.Wait_For_Input();
    ADD_FAILURE() << "the wait came back";
  } catch (const pc::ProgramEnd& end) {
    EXPECT_EQ(end.exit_code, 0);
  }
}

TEST_F(WindowTest, ASweepThroughTheSoundDeviceKeepsItsTimingAndPitch) {
  const test::DiskAudio audio;
  ASSERT_TRUE(audio.Made());
  const auto real_start = std::chrono::steady_clock::now();
  {
    WindowHost host({true, false});
    std::string error;
    ASSERT_TRUE(host.Start(error)) << error;
    pc::Machine machine(host);
    // The device is looked for once the first picture is up.
    machine.Delay(20ms);
    for (int i = 0; i < 500 && !host.Has_Sound(); ++i) machine.Delay(10ms);
    ASSERT_TRUE(host.Has_Sound());
    machine.Delay(100ms);
    const pc::Duration start = machine.clock().Now();
    shell::Speaker_Sweep(machine, 400, 100, 2);
    // Each of the sweep's 1200 waits ends exactly at its deadline on the machine's clock,
    // however late the host woke; the host did wait for real.
    EXPECT_EQ(machine.clock().Now() - start, 300600us);
    EXPECT_GE(std::chrono::steady_clock::now() - real_start, 400ms);
    machine.Delay(200ms);
    host.Finish(machine);
  }
  const std::vector<float> s = audio.Samples();
  const int rate = frontend::core::ModuleSpeaker::Sample_Rate;
  const test::Span loud = test::Loud_Span(s, 0.1);
  ASSERT_GT(loud.last, loud.first);
  // Measured on what the program made: where a busy machine let the device run dry, the
  // device's silence is left out.
  const std::vector<float> made = test::Without_Dry_Gaps(s, loud);
  EXPECT_NEAR(static_cast<double>(made.size()) / rate, 0.3006, 0.01)
      << static_cast<double>(loud.last - loud.first - made.size()) / rate
      << " s of the device's silence left out";
  const auto profile = test::Pitch_Profile(made, 0, made.size(), 6, rate);
  for (std::size_t i = 1; i < profile.size(); ++i) EXPECT_GT(profile[i], profile[i - 1]) << i;
  EXPECT_NEAR(test::Pitch_Profile(made, 0, made.size(), 100, rate).front(), 1250, 100);
}

}  // namespace

namespace {

// Whether the raster shows the driver's text pointer (the cell's colours inverted) on a blank
// cell of attribute 07h: its background is then light grey.
bool Pointer_Drawn_At(const WindowHost& host, int column, int row) {
  const auto& pixels = host.Raster().Pixels();
  return pixels[static_cast<std::size_t>((row * 16 + 8) * 720 + column * 9 + 4)] == 0xFFAAAAAAu;
}

TEST_F(WindowTest, ThePointerIsDrawnWhereAClickActs) {
  WindowHost host({true, true});
  std::string error;
  ASSERT_TRUE(host.Start(error)) << error;
  pc::Machine machine(host);
  machine.mouse().Install(2);
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column) machine.video().Put_Cell(column, row, ' ', 0x07);
  machine.mouse().Show();
  machine.Delay(20ms);  // the first picture puts the page in the window
  const frontend::core::Rect picture = host.Picture();
  const auto point = [&](int column, int row) {
    return std::pair{picture.x + picture.w * column / 80 + 3, picture.y + picture.h * row / 25 + 3};
  };
  // The window came up under the host's pointer, which has not moved: no block anywhere.
  auto [x, y] = point(20, 20);
  Push_Mouse(SDL_MOUSEMOTION, x, y);
  Push_Mouse(SDL_MOUSEMOTION, x, y);
  machine.mouse().Set_Position(40 * 8, 12 * 8);
  machine.Wait_For_Input(machine.clock().Now() + 100ms);
  machine.Delay(20ms);
  EXPECT_FALSE(Pointer_Drawn_At(host, 20, 20));
  EXPECT_FALSE(Pointer_Drawn_At(host, 40, 12));
  // The program puts its pointer in the middle, as a pop-up does; the window's pointer moves
  // elsewhere, and the block is drawn where it is.
  std::tie(x, y) = point(5, 5);
  Push_Mouse(SDL_MOUSEMOTION, x, y);
  machine.Wait_For_Input(machine.clock().Now() + 100ms);
  machine.mouse().Set_Position(40 * 8, 12 * 8);
  machine.Delay(20ms);
  EXPECT_TRUE(Pointer_Drawn_At(host, 5, 5));
  EXPECT_FALSE(Pointer_Drawn_At(host, 40, 12));
  // A click on a button: drawn there, and the driver sees it there.
  std::tie(x, y) = point(38, 16);
  Push_Mouse(SDL_MOUSEMOTION, x, y);
  Push_Mouse(SDL_MOUSEBUTTONDOWN, x, y, SDL_BUTTON_LEFT);
  machine.Wait_For_Input(machine.clock().Now() + 100ms);
  machine.Wait_For_Input(machine.clock().Now() + 100ms);
  machine.Delay(20ms);
  EXPECT_TRUE(machine.mouse().Is_Down(pc::MouseButton::Left));
  EXPECT_EQ(machine.mouse().X() / 8, 38);
  EXPECT_EQ(machine.mouse().Y() / 8, 16);
  EXPECT_TRUE(Pointer_Drawn_At(host, 38, 16));
  EXPECT_FALSE(Pointer_Drawn_At(host, 5, 5));
}

TEST_F(WindowTest, TheCursorShowsOnTheLastPictureWhereTheTerminalLeavesIt) {
  WindowHost host({true, true});
  std::string error;
  ASSERT_TRUE(host.Start(error)) << error;
  pc::Machine machine(host);
  // A picture of 14 rows, the cursor hidden: the prompt comes at the start of row 15.
  for (int row = 0; row < 14; ++row) machine.video().Put_Cell(10, row, 'X', 0x07);
  machine.video().Set_Cursor_Type(0x20, 0);
  machine.Delay(20ms);
  host.Finish(machine);
  EXPECT_TRUE(machine.video().Cursor_Visible());
  EXPECT_EQ(machine.video().Cursor_Col(), 0);
  EXPECT_EQ(machine.video().Cursor_Row(), 14);
  // Drawn there, on the scan lines near the bottom of the cell. It blinks on the VGA's own
  // clock, so the picture is drawn again until its lit phase, which comes within one blink.
  const auto& pixels = host.Raster().Pixels();
  const auto lit = [&](int line) {
    return pixels[static_cast<std::size_t>((14 * 16 + line) * 720 + 4)] == 0xFFAAAAAAu;
  };
  const auto any_lit = [&] {
    bool any = false;
    for (int line = 12; line < 16; ++line) any = any || lit(line);
    return any;
  };
  const auto start = std::chrono::steady_clock::now();
  while (!any_lit() && std::chrono::steady_clock::now() - start < 10s) {
    std::this_thread::sleep_for(10ms);
    host.Finish(machine);
  }
  EXPECT_TRUE(any_lit());
  EXPECT_FALSE(lit(2));
}

}  // namespace
