#include "frontend/window/sdl_audio.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace frontend::window {

SdlSpeakerOutput::~SdlSpeakerOutput() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSpeakerOutput::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  subsystem_ = true;
  SDL_AudioSpec want{}, have{};
  want.freq = Sample_Rate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!device_) {
    error = SDL_GetError();
    return false;
  }
  rate_ = have.freq;
  speaker_.emplace(static_cast<core::SampleQueue&>(*this), rate_);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

pc::Duration SdlSpeakerOutput::Queued() const {
  const auto bytes = SDL_GetQueuedAudioSize(device_);
  return pc::Duration{static_cast<std::int64_t>(bytes / sizeof(float)) * 1'000'000'000 / rate_};
}

void SdlSpeakerOutput::Queue(const std::vector<float>& samples) {
  SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(float)));
}

void SdlSpeakerOutput::Clear() {
  SDL_ClearQueuedAudio(device_);
}

void SdlSpeakerOutput::Play(const std::vector<pc::Speaker::Edge>& edges, pc::Duration now) {
  if (speaker_) speaker_->Play(edges, now);
}

std::optional<pc::Duration> SdlSpeakerOutput::Next_Call(pc::Duration now) const {
  if (!speaker_) return std::nullopt;
  return speaker_->Next_Call(now);
}

void SdlSpeakerOutput::Play_Out(pc::Duration limit) {
  if (!speaker_) return;
  speaker_->Hand_Over();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::min(limit, Queued()));
  if (ms.count() > 0) SDL_Delay(static_cast<Uint32>(ms.count()));
}

}  // namespace frontend::window

namespace frontend::window {

std::unique_ptr<SdlSpeakerOutput> Open_Sound_Without_Window() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  auto output = std::make_unique<SdlSpeakerOutput>();
  std::string error;
  // Sound libraries that find no device say so on standard error, which is the terminal the
  // program is about to draw on; while the device is looked for, that goes nowhere.
  const int saved = dup(STDERR_FILENO);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  const bool opened = output->Open(error);
  if (saved >= 0 && null >= 0) dup2(saved, STDERR_FILENO);
  if (null >= 0) close(null);
  if (saved >= 0) close(saved);
  // SDL keeps state per thread (its error text) that only its own threads give back; the device
  // may have been looked for on a thread of the caller's.
  SDL_TLSCleanup();
  if (!opened) return nullptr;
  return output;
}

}  // namespace frontend::window
