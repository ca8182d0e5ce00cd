#include "frontend/terminal/terminal_sound.h"

#include <cstdlib>
#include <utility>

#include "frontend/terminal/alsa_speaker.h"

namespace frontend::terminal {

core::BackgroundSound::Opener Terminal_Sound_Opener(std::shared_ptr<core::ModuleTrouble> trouble) {
  core::BackgroundSound::Opener module = core::Module_Sound_Opener(std::move(trouble));
  if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return module;
  return [module = std::move(module)]() -> std::unique_ptr<core::SpeakerOutput> {
    if (std::unique_ptr<AlsaSpeaker> alsa = AlsaSpeaker::Open()) return alsa;
    return module();
  };
}

}  // namespace frontend::terminal
