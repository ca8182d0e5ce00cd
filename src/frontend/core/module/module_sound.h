// The sound device for a front-end without a window, from the window module, found in the
// background. A module that is there but cannot be loaded is a broken installation, not a
// machine without sound: the program says so at its end, once the terminal is its user's again.
// A module that is missing says nothing (the build had no window library).
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "frontend/core/sound/background_sound.h"

namespace frontend::core {

// What went wrong loading the module, written by the search and read at the end.
class ModuleTrouble {
 public:
  void Note(std::string what);
  // Empty when nothing went wrong (or the search has not got that far).
  std::string Said() const;

 private:
  mutable std::mutex mutex_;
  std::string what_;
};

// Loads the module and opens its sound device; notes in `trouble` why it could not be loaded.
BackgroundSound::Opener Module_Sound_Opener(std::shared_ptr<ModuleTrouble> trouble);

}  // namespace frontend::core
