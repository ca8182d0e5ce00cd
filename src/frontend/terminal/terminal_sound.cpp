/*
 * Checks the environment and the configuration files at once, and from what they say gives back
 * either nothing or a function that opens a sound device only when it is called.
 */
#include "frontend/terminal/terminal_sound.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "frontend/core/module/window_module.h"
#include "frontend/terminal/alsa_speaker.h"

namespace frontend::terminal {

namespace {

bool Exists(const std::filesystem::path& path) {
  std::error_code error;
  // With the error code, a path that cannot be examined counts as missing instead of throwing.
  return std::filesystem::exists(path, error);
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// An ALSA configuration of the user's or the machine's, which may name any device: a sound
// server, a file, another machine's card.
bool Alsa_Configured() {
  if (!Env("ALSA_CONFIG_PATH").empty()) return true;
  if (Exists("/etc/asound.conf") || Exists("/etc/alsa/conf.d")) return true;
  const std::string home = Env("HOME"), config = Env("XDG_CONFIG_HOME");
  if (!home.empty() && Exists(std::filesystem::path(home) / ".asoundrc")) return true;
  // A set XDG_CONFIG_HOME replaces ~/.config: with /x, only /x/alsa/asoundrc is looked for.
  if (!config.empty()) return Exists(std::filesystem::path(config) / "alsa" / "asoundrc");
  return !home.empty() && Exists(std::filesystem::path(home) / ".config" / "alsa" / "asoundrc");
}

}  // namespace

std::optional<core::BackgroundSound::Opener> Terminal_Sound_Opener(
    std::shared_ptr<core::ModuleTrouble> trouble) {
  core::BackgroundSound::Opener module = core::Module_Sound_Opener(std::move(trouble));
  if (!Env("SDL_AUDIODRIVER").empty()) return module;
  const bool module_may_find = core::Sound_Device_May_Exist();
  if (!module_may_find && !Alsa_Configured()) return std::nullopt;
  return [module = std::move(module), module_may_find]() -> std::unique_ptr<core::SpeakerOutput> {
    if (std::unique_ptr<AlsaSpeaker> alsa = AlsaSpeaker::Open()) return alsa;
    // Reached when ALSA gave no device; if only an ALSA configuration got this far, the module is
    // not tried and the result is null.
    return module_may_find ? module() : nullptr;
  };
}

}  // namespace frontend::terminal
