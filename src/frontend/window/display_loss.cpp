#include "frontend/window/display_loss.h"

#include <SDL_syswm.h>

#if defined(VKC_X11)
#include <X11/Xlib.h>
#endif

namespace frontend::window {

#if defined(VKC_X11)
namespace {

// Says nothing: the program tells its user itself, once it has ended.
int Ignore_Io_Error(Display*) {
  return 0;
}

void Note_Loss(Display* display, void* lost) {
  *static_cast<bool*>(lost) = true;
  // Xlib took the display's lock for an exit that does not come; later calls must not wait on it.
  XUnlockDisplay(display);
}

}  // namespace

void DisplayLoss::Watch(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  XSetIOErrorHandler(Ignore_Io_Error);
  XSetIOErrorExitHandler(info.info.x11.display, Note_Loss, &lost_);
}
#else
void DisplayLoss::Watch(SDL_Window*) {}
#endif

}  // namespace frontend::window
