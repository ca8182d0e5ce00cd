#include "frontend/window/sdl_sound.h"

#include "frontend/core/tty/standard_error_silenced.h"
#include "frontend/core/tty/thread_signals.h"

namespace frontend::window {

SdlSound::~SdlSound() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // SDL keeps state per thread (its error text) that only its own threads give back; the
  // device may have been used from a thread of the caller's.
  SDL_TLSCleanup();
}

std::unique_ptr<SdlSound> SdlSound::Open(int wanted_rate) {
  // The terminal keeps its own signal handling.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The sound system's threads take no signals but the faults, as the program's own.
  const core::EndingSignalsBlocked blocked;
  std::unique_ptr<SdlSound> sound(new SdlSound());
  bool opened = false;
  if (const core::StandardErrorSilenced silenced; SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    sound->subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = wanted_rate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    // The device's own buffer: 21 ms at 48 kHz, half the wake-ups of SDL's audio thread of
    // 512, and well within the lead the speaker queues ahead.
    want.samples = 1024;
    sound->device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &sound->spec_, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    sound->rate_ = sound->spec_.freq;
    opened = sound->device_ != 0;
  }
  if (!opened) return nullptr;
  sound->paused_ = true;
  sound->Pause(false);
  return sound;
}

void SdlSound::Queue(const float* samples, std::uint32_t count) {
  SDL_QueueAudio(device_, samples, static_cast<Uint32>(count * sizeof(float)));
}

std::uint32_t SdlSound::Queued() const {
  return SDL_GetQueuedAudioSize(device_) / sizeof(float);
}

void SdlSound::Clear() {
  SDL_ClearQueuedAudio(device_);
}

void SdlSound::Pause(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    return;
  }
  if (!device_) {
    // The rate the program renders at, as the first time; SDL converts if it must.
    SDL_AudioSpec want = spec_;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  }
  // A device that cannot be opened again stays silent: SDL takes 0 for no device.
  if (device_) SDL_PauseAudioDevice(device_, 0);
}

}  // namespace frontend::window
