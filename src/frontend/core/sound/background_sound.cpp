/*
 * Runs the opener on its own thread and forwards speaker calls to the device once one is found.
 * Owner and thread each hold the shared Search, so either may finish first. The atomic `found`
 * publishes the device, so playing needs no lock; the mutex guards `done` and `abandoned`, by
 * which the thread and the destructor agree on who closes the device.
 */
#include "frontend/core/sound/background_sound.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "frontend/core/tty/thread_signals.h"

namespace frontend::core {

struct BackgroundSound::Search {
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;                      // the search has ended, with a device or without
  bool abandoned = false;                 // nobody waits for it any more: what it finds, it closes
  std::unique_ptr<SpeakerOutput> device;  // written by the search before `found` is set
  std::atomic<bool> found{false};
  std::thread thread;
};

BackgroundSound::BackgroundSound(Opener open, std::chrono::milliseconds end_wait)
    : search_(std::make_shared<Search>()), end_wait_(end_wait) {
  // Has to be in force while the thread is created, because a new thread inherits its creator's
  // signal mask.
  const EndingSignalsBlocked blocked;
  search_->thread = std::thread([search = search_, open = std::move(open)] {
    // Runs before the lock is taken, so a slow search holds up neither May_Play nor the
    // destructor's timed wait.
    std::unique_ptr<SpeakerOutput> device = open();
    const std::lock_guard lock(search->mutex);
    search->done = true;
    if (search->abandoned) {
      device.reset();
    } else if (device) {
      search->device = std::move(device);
      // Pairs with the acquire in Device(): whoever sees `found` set also sees the pointer stored
      // before it.
      search->found.store(true, std::memory_order_release);
    }
    search->ended.notify_all();
  });
}

BackgroundSound::~BackgroundSound() {
  std::unique_lock lock(search_->mutex);
  if (search_->ended.wait_for(lock, end_wait_, [&] { return search_->done; })) {
    lock.unlock();
    search_->thread.join();
    search_->device.reset();
    return;
  }
  // Still under the lock, so a search that ends later is sure to see this and close its own
  // device.
  search_->abandoned = true;
  search_->thread.detach();
}

bool BackgroundSound::May_Play() const {
  if (Ready()) return true;
  const std::lock_guard lock(search_->mutex);
  return !search_->done;
}

SpeakerOutput* BackgroundSound::Device() const {
  return search_->found.load(std::memory_order_acquire) ? search_->device.get() : nullptr;
}

// Edges that come before the device is found are dropped, not kept for later.
void BackgroundSound::Play(const std::vector<pc::Speaker::Edge>& edges, pc::Duration now) {
  if (SpeakerOutput* device = Device()) device->Play(edges, now);
}

std::optional<pc::Duration> BackgroundSound::Next_Call(pc::Duration now) const {
  if (const SpeakerOutput* device = Device()) return device->Next_Call(now);
  return std::nullopt;
}

void BackgroundSound::Play_Out(pc::Duration limit) {
  if (SpeakerOutput* device = Device()) device->Play_Out(limit);
}

}  // namespace frontend::core
