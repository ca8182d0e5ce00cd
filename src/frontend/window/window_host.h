// The PC in a desktop window: its text page drawn as a VGA draws it, keys and mouse from the
// window system, the speaker through the sound device, and its time passing in step with the
// host's. Closing the window ends the program, as the end of input does in a terminal.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "frontend/core/loop/host_clock.h"
#include "frontend/core/loop/host_loop.h"
#include "frontend/core/loop/input_feed.h"
#include "frontend/core/module/window_module.h"
#include "frontend/core/raster/picture_fit.h"
#include "frontend/core/raster/text_raster.h"
#include "frontend/core/raster/vga_overlay.h"
#include "frontend/core/sound/background_sound.h"
#include "frontend/window/display_loss.h"
#include "frontend/window/sdl_audio.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace frontend::window {

using core::WindowOptions;

// Waits for the window system's events, or sleeps exactly through a short wait.
class WindowWaiter : public core::Waiter {
 public:
  explicit WindowWaiter(const core::HostClock& clock) : clock_(clock) {}
  void Wait(std::optional<pc::Duration> until) override;

 private:
  const core::HostClock& clock_;
};

class WindowHost : public core::WindowSession, private core::HostPort {
 public:
  static constexpr int Default_Width = 960;  // a 4:3 window
  static constexpr int Default_Height = 720;

  explicit WindowHost(const WindowOptions& options);
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // Opens the window; the sound device is looked for once the first picture is up, and may
  // not be found. False, with the reason in `error`, when there is no window system.
  bool Start(std::string& error) override;
  // Whether the sound device was found and plays the speaker.
  bool Has_Sound() const { return sound_ && sound_->Ready(); }
  // The window system went away under the window: the program ended with code 1, and nothing
  // more can be shown.
  bool Display_Lost() const override { return display_.Lost(); }

  void Wait(pc::Machine& machine, std::optional<pc::Duration> deadline, bool for_input) override {
    loop_.Wait(machine, deadline, for_input);
  }
  // Shows the last picture and lets the last sound play out.
  void Finish(pc::Machine& machine) override;
  // Unless the window was closed, keeps the last picture until a key, a click or closing the
  // window dismisses it.
  void Keep_Until_Dismissed(pc::Machine& machine) override;

  // What the window shows now, before scaling: for tests and screenshots.
  const core::TextRaster& Raster() const { return raster_; }
  // Where the picture is in the window's drawable area.
  core::Rect Picture() const { return picture_; }

 private:
  // Each turn of the loop.
  void Begin_Turn(pc::Machine& machine, pc::Duration now) override;
  void Take_Speaker(pc::Machine& machine) override;
  void Present(pc::Machine& machine, pc::Duration now, bool for_input) override;
  std::optional<pc::Duration> Next_Turn(const pc::Machine& machine,
                                        pc::Duration now) const override;
  void Take_Input(pc::Duration now, core::InputFeed& feed) override;

  void Take_Events();
  void Draw(const pc::Machine& machine, pc::Duration now);
  void Handle(const SDL_Event& event);
  void Mouse_Event(core::MouseEvent::Kind kind, Uint8 button, int x, int y, int notches = 0);
  void Toggle_Full_Screen();

  WindowOptions options_;
  core::MonotonicClock clock_;
  WindowWaiter waiter_{clock_};
  core::HostLoop loop_{clock_, waiter_, *this};
  core::TextRaster raster_;
  core::VgaOverlay overlay_;
  std::unique_ptr<core::BackgroundSound> sound_;
  DisplayLoss display_;
  bool video_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* page_ = nullptr;
  SDL_Texture* enlarged_ = nullptr;  // the page enlarged pixel for pixel, then smoothed down
  core::Prescale enlarged_by_{0, 0};
  core::Rect picture_;
  bool dirty_ = true;  // the window must be drawn even if the picture did not change
  bool closed_ = false;
  bool pointer_hidden_ = false;
  std::optional<core::Cell> pointer_cell_;  // under the window system's pointer, if it is over us
  std::optional<std::pair<int, int>> pointer_at_;  // where the window system last said it was
  pc::Duration last_poll_{0};
};

}  // namespace frontend::window
