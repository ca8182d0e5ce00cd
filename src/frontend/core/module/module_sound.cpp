/*
 * Makes the function that looks for the sound device, and keeps the latest message about a failed
 * load. The mutex lets one thread note it while another reads it.
 */
#include "frontend/core/module/module_sound.h"

#include <utility>

#include "frontend/core/module/module_speaker.h"
#include "frontend/core/module/window_module.h"

namespace frontend::core {

void ModuleTrouble::Note(std::string what) {
  const std::lock_guard lock(mutex_);
  what_ = std::move(what);
}

std::string ModuleTrouble::Said() const {
  const std::lock_guard lock(mutex_);
  return what_;
}

BackgroundSound::Opener Module_Sound_Opener(std::shared_ptr<ModuleTrouble> trouble) {
  return [trouble = std::move(trouble)]() -> std::unique_ptr<SpeakerOutput> {
    std::string error;
    bool missing = false;
    const VkcWindowModule* module = Load_Window_Module(error, missing);
    // Null is also returned when the module loads but has no device; that leaves no note.
    if (!module) {
      if (!missing) trouble->Note("no sound: " + error);
      return nullptr;
    }
    return ModuleSpeaker::Open(*module);
  };
}

}  // namespace frontend::core
