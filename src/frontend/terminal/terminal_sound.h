// Where the terminal plays the speaker: ALSA's playback device through libasound, which costs a
// start little; else the window module's sound device, whose library reaches sound servers
// ALSA may not. A user who names a driver for the window library (SDL_AUDIODRIVER) is asking
// for that library: the module is tried alone.
#pragma once

#include <memory>
#include <optional>

#include "frontend/core/module/module_sound.h"
#include "frontend/core/sound/background_sound.h"

namespace frontend::terminal {

// How to open the sound device, or none where no device may be there at all (no ALSA device or
// configuration, no sound server's socket, no driver asked for), so that such a machine never
// loads a sound library. The module is tried only where the window library may find a device.
std::optional<core::BackgroundSound::Opener> Terminal_Sound_Opener(
    std::shared_ptr<core::ModuleTrouble> trouble);

}  // namespace frontend::terminal
