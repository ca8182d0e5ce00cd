// The desktop window and the sound device live in a module of their own, loaded only when they
// are used: the window library and everything it pulls in (the display's and the sound system's
// libraries) cost every start of the program time and memory, which a terminal never needs
// unless there is a sound device to play the speaker on. This is what the program and the
// module agree on; the module is built beside the program by the same build.
#pragma once

#include <memory>
#include <string>

#include "frontend/core/sound/speaker_output.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace frontend::core {

struct WindowOptions {
  bool nine_dot = true;  // 9-pixel cells as a VGA's 720x400 text mode; else 8 (640x400)
  bool quiet = false;    // no sound at all
};

// The PC in a desktop window, for one run of the program.
class WindowSession : public pc::Host {
 public:
  // Opens the window (and the sound device, which may fail quietly). False, with the reason
  // in `error`, when there is no window system.
  virtual bool Start(std::string& error) = 0;
  // The window system went away under the window: nothing more can be shown.
  virtual bool Display_Lost() const = 0;
  // Shows the last picture and lets the last sound play out.
  virtual void Finish(pc::Machine& machine) = 0;
  // Unless the window was closed, keeps the last picture until a key, a click or closing the
  // window dismisses it.
  virtual void Keep_Until_Dismissed(pc::Machine& machine) = 0;
};

class WindowModule {
 public:
  virtual std::unique_ptr<WindowSession> Open_Window(const WindowOptions& options) const = 0;
  // The sound device for a front-end without a window; none when none can be opened. What the
  // sound libraries say meanwhile goes nowhere.
  virtual std::unique_ptr<SpeakerOutput> Open_Sound() const = 0;

 protected:
  ~WindowModule() = default;
};

// The module's one entry point, by this name.
inline constexpr const char* Window_Module_Entry = "vkc_window_module";
using WindowModuleEntry = const WindowModule* (*)();
// Its file, in the program's own folder.
inline constexpr const char* Window_Module_File = "vkcappgen-sdl.so";

// Loads the module from the program's folder (once; it stays loaded). None, with the reason
// (what is wrong and where it was looked for), when it is not there (a build without the window
// library) or cannot be loaded (not a regular file, cut short, not a module of this program);
// `missing` tells the first from the others.
const WindowModule* Load_Window_Module(std::string& error, bool& missing);

// Empty when there is a display to open a window on (an X display or a Wayland compositor named
// by DISPLAY or WAYLAND_DISPLAY, or a window driver asked for by name in SDL_VIDEODRIVER); else
// a line that says there is none.
std::string Display_Problem();

// Whether a sound device may be there to open: an ALSA playback device, a sound server's
// socket, or a sound driver asked for by name. Cheap, so that a machine with none (a server, a
// container) never loads the sound libraries at all.
bool Sound_Device_May_Exist();

}  // namespace frontend::core
