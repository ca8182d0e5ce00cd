/*
 * Opens the speaker device on a separate thread; until one is found, Play drops its edges and
 * Next_Call returns nullopt.
 */
#include "frontend/core/background_sound.h"

namespace frontend::core {

BackgroundSound::BackgroundSound(Opener open)
    : search_([this, open = std::move(open)] {
        device_ = open();
        // Stored after device_ is written, so the acquire load in Device never lets a caller read
        // the pointer while it is being set.
        if (device_) found_.store(true, std::memory_order_release);
      }) {}

BackgroundSound::~BackgroundSound() {
  if (search_.joinable()) search_.join();
}

SpeakerOutput* BackgroundSound::Device() const {
  return found_.load(std::memory_order_acquire) ? device_.get() : nullptr;
}

void BackgroundSound::Play(const std::vector<pc::Speaker::Edge>& edges, pc::Duration now) {
  if (SpeakerOutput* device = Device()) device->Play(edges, now);
}

std::optional<pc::Duration> BackgroundSound::Next_Call(pc::Duration now) const {
  if (const SpeakerOutput* device = Device()) return device->Next_Call(now);
  return std::nullopt;
}

}  // namespace frontend::core
