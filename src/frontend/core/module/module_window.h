// The PC in a desktop window: its text page drawn as a VGA draws it, keys and mouse from the
// window system, the speaker through the sound device, and its time passing in step with the
// host's. The window itself is the module's; everything the PC does with it is here. Closing the
// window ends the program, as the end of input does in a terminal.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "frontend/core/loop/host_clock.h"
#include "frontend/core/loop/host_loop.h"
#include "frontend/core/module/window_module.h"
#include "frontend/core/module/window_module_abi.h"
#include "frontend/core/raster/picture_fit.h"
#include "frontend/core/raster/text_raster.h"
#include "frontend/core/raster/vga_overlay.h"
#include "frontend/core/sound/background_sound.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace frontend::core {

// Waits for the window system's events, or sleeps exactly through a short wait.
class ModuleWindowWaiter : public Waiter {
 public:
  ModuleWindowWaiter(const HostClock& clock, const VkcWindowModule& module)
      : clock_(clock), module_(module) {}
  void Set_Window(VkcWindow* window) { window_ = window; }
  void Wait(std::optional<pc::Duration> until) override;

 private:
  const HostClock& clock_;
  const VkcWindowModule& module_;
  VkcWindow* window_ = nullptr;
};

class ModuleWindow : public pc::Host, private HostPort {
 public:
  ModuleWindow(const VkcWindowModule& module, const WindowOptions& options);
  ~ModuleWindow() override;
  ModuleWindow(const ModuleWindow&) = delete;
  ModuleWindow& operator=(const ModuleWindow&) = delete;

  // Opens the window; the sound device is looked for once the first picture is up, and may
  // not be found. False, with the reason in `error`, when there is no window system.
  bool Start(std::string& error);
  // Whether the sound device was found and plays the speaker.
  bool Has_Sound() const { return sound_ && sound_->Ready(); }
  // The window system went away under the window: the program ended with code 1, and nothing
  // more can be shown.
  bool Display_Lost() const;

  void Wait(pc::Machine& machine, std::optional<pc::Duration> deadline, bool for_input) override {
    loop_.Wait(machine, deadline, for_input);
  }
  void Keep_Answering(pc::Machine& machine) override { loop_.Keep_Answering(machine); }
  // Shows the last picture and lets the last sound play out.
  void Finish(pc::Machine& machine);
  // Unless the window was closed, keeps the last picture until a key, a click or closing the
  // window dismisses it.
  void Keep_Until_Dismissed(pc::Machine& machine);

  // What the window shows now, before scaling: for tests and screenshots.
  const TextRaster& Raster() const { return raster_; }

 private:
  // Each turn of the loop.
  void Begin_Turn(pc::Machine& machine, pc::Duration now) override;
  void Take_Speaker(pc::Machine& machine) override;
  void Present(pc::Machine& machine, pc::Duration now, bool for_input) override;
  std::optional<pc::Duration> Next_Turn(const pc::Machine& machine,
                                        pc::Duration now) const override;
  void Take_Input(pc::Duration now, InputFeed& feed) override;
  bool Hears_Speaker() const override { return sound_ && sound_->May_Play(); }

  void Take_Events();
  void Draw(const pc::Machine& machine, pc::Duration now);

  const VkcWindowModule& module_;
  WindowOptions options_;
  MonotonicClock clock_;
  ModuleWindowWaiter waiter_{clock_, module_};
  HostLoop loop_{clock_, waiter_, *this};
  TextRaster raster_;
  VgaOverlay overlay_;
  std::unique_ptr<BackgroundSound> sound_;
  VkcWindow* window_ = nullptr;
  bool closed_ = false;
  bool drawn_ = false;
  std::optional<Cell> pointer_cell_;  // under the window system's pointer, if it is over us
  pc::Duration last_poll_{0};
};

}  // namespace frontend::core
