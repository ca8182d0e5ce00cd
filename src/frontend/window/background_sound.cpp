/*
 * Looks for a sound device on a thread of its own, so that the caller need not wait for it. Until
 * the search succeeds, Device gives null, Play drops its edges and Next_Call asks for no call.
 */
#include "frontend/window/background_sound.h"

namespace frontend::window {

BackgroundSound::BackgroundSound()
    : search_([this] {
        device_ = Open_Sound_Without_Window();
        // Stored after `device_` is set; the acquire in Device then guarantees that a reader
        // seeing true also sees the finished device.
        if (device_) found_.store(true, std::memory_order_release);
        // SDL keeps state per thread (its error text) that only its own threads give back.
        SDL_TLSCleanup();
      }) {}

BackgroundSound::~BackgroundSound() {
  if (search_.joinable()) search_.join();
}

SdlSpeakerOutput* BackgroundSound::Device() const {
  return found_.load(std::memory_order_acquire) ? device_.get() : nullptr;
}

void BackgroundSound::Play(const std::vector<pc::Speaker::Edge>& edges, pc::Duration now) {
  if (SdlSpeakerOutput* device = Device()) device->Play(edges, now);
}

std::optional<pc::Duration> BackgroundSound::Next_Call(pc::Duration now) const {
  if (const SdlSpeakerOutput* device = Device()) return device->Next_Call(now);
  return std::nullopt;
}

}  // namespace frontend::window
