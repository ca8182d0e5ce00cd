#include "frontend/window/sdl_audio.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace frontend::window {

namespace {
// More than this queued means the machine's clock ran away from the device: start afresh.
constexpr pc::Duration Most_Queued = std::chrono::milliseconds(500);
constexpr pc::Duration Refill = std::chrono::milliseconds(10);
constexpr pc::Duration Piece = std::chrono::milliseconds(5);
}  // namespace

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
  sound_.emplace(rate_);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

pc::Duration SdlSpeakerOutput::Queued() const {
  const auto bytes = SDL_GetQueuedAudioSize(device_);
  return pc::Duration{static_cast<std::int64_t>(bytes / sizeof(float)) * 1'000'000'000 / rate_};
}

void SdlSpeakerOutput::Play(const std::vector<pc::Speaker::Edge>& edges, pc::Duration now) {
  if (!device_) return;
  if (!edges.empty() && sound_->Silent()) {
    // A new burst: it starts a lead ahead of the device, less what still plays. The silence
    // before its first edge is skipped down to that lead, or made up to it.
    const pc::Duration lead = std::max(pc::Duration{0}, Lead - Queued() - Pending());
    sound_->Skip_To(edges.front().at - lead);
    const pc::Duration gap = edges.front().at - sound_->Rendered_To();
    if (gap < lead) {
      const auto samples = static_cast<std::size_t>((lead - gap).count() * rate_ / 1'000'000'000);
      pending_.insert(pending_.end(), samples, 0.0f);
    }
  }
  for (const auto& edge : edges) sound_->Add(edge);
  // Silence is not rendered on: the device plays silence by itself when it runs dry, and the
  // next burst starts a lead ahead of it again.
  if (edges.empty() && sound_->Silent()) {
    Hand_Over();
    return;
  }
  sound_->Render_To(now, pending_);
  // Small pieces cost the device's lock each; a few milliseconds go at once, sooner when the
  // device is about to run dry.
  if (pending_.empty() || (Pending() < Piece && Queued() > Piece)) return;
  if (Queued() > Most_Queued) SDL_ClearQueuedAudio(device_);
  Hand_Over();
}

void SdlSpeakerOutput::Hand_Over() {
  if (pending_.empty()) return;
  SDL_QueueAudio(device_, pending_.data(), static_cast<Uint32>(pending_.size() * sizeof(float)));
  pending_.clear();
}

pc::Duration SdlSpeakerOutput::Pending() const {
  return pc::Duration{static_cast<std::int64_t>(pending_.size()) * 1'000'000'000 / rate_};
}

std::optional<pc::Duration> SdlSpeakerOutput::Next_Call(pc::Duration now) const {
  if (!device_ || (sound_->Silent() && pending_.empty())) return std::nullopt;
  return now + Refill;
}

void SdlSpeakerOutput::Drain(pc::Duration limit) {
  if (!device_) return;
  Hand_Over();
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
