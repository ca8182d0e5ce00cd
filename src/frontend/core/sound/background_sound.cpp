#include "frontend/core/sound/background_sound.h"

#include <pthread.h>
#include <signal.h>

#include <utility>

namespace frontend::core {

namespace {

// Starts `work` on a thread that takes no signals, nor does any thread it starts (SDL's audio
// thread, the sound system's): a signal for the process then always reaches the main thread,
// which can hold it back while it saves a file and restores the terminal when it ends.
template <typename Work>
std::thread Without_Signals(Work work) {
  sigset_t all, saved;
  sigfillset(&all);
  ::pthread_sigmask(SIG_BLOCK, &all, &saved);
  std::thread thread(std::move(work));
  ::pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  return thread;
}

}  // namespace

BackgroundSound::BackgroundSound(Opener open)
    : search_(Without_Signals([this, open = std::move(open)] {
        device_ = open();
        if (device_) found_.store(true, std::memory_order_release);
      })) {}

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
