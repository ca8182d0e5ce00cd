// Notices that the window system went away. Xlib would otherwise end the whole process from
// inside whichever call found the connection broken (or, where a library's handler lets the call
// come back, leave every later wait returning at once on the dead connection).
#pragma once

#include <SDL.h>

namespace frontend::window {

class DisplayLoss {
 public:
  // Watches the X display `window` is on; on any other window system it never reports a loss.
  void Watch(SDL_Window* window);
  bool Lost() const { return lost_; }

 private:
  bool lost_ = false;
};

}  // namespace frontend::window
