// The desktop window and the sound device live in a module of their own, loaded only when they
// are used: the window library and everything it pulls in (the display's and the sound system's
// libraries) cost every start of the program time and memory, which a terminal never needs
// unless there is a sound device to play the speaker on. The module is built beside the program
// by the same build; they speak through the plain C table of window_module_abi.h.
#pragma once

#include <string>

#include "frontend/core/module/window_module_abi.h"

namespace frontend::core {

struct WindowOptions {
  bool nine_dot = true;  // 9-pixel cells as a VGA's 720x400 text mode; else 8 (640x400)
  bool quiet = false;    // no sound at all
};

// The module's one entry point, by this name.
inline constexpr const char* Window_Module_Entry = "vkc_window_module";
// Its file, in the program's own folder.
inline constexpr const char* Window_Module_File = "vkcappgen-sdl.so";

// Loads the module from the program's folder (once; it stays loaded). None, with the reason
// (what is wrong and where it was looked for), when it is not there (a build without the window
// library) or cannot be loaded (not a regular file, cut short, not a module of this program);
// `missing` tells the first from the others.
const VkcWindowModule* Load_Window_Module(std::string& error, bool& missing);

// Empty when there is a display to open a window on (an X display or a Wayland compositor named
// by DISPLAY or WAYLAND_DISPLAY, or a window driver asked for by name in SDL_VIDEODRIVER); else
// a line that says there is none.
std::string Display_Problem();

// Whether a sound device may be there to open: an ALSA playback device, a sound server's
// socket, or a sound driver asked for by name. Cheap, so that a machine with none (a server, a
// container) never loads the sound libraries at all.
bool Sound_Device_May_Exist();

}  // namespace frontend::core
