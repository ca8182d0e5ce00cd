// The sound device for the terminal, looked for in the background: asking the sound system can
// take a few hundred milliseconds, which the picture must not wait for. Until the device is
// there the speaker is not heard (the intro's first sweep comes later than that on any machine
// seen so far); when none is found, it never is, as without a device.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "frontend/core/sound/speaker_output.h"

namespace frontend::core {

class BackgroundSound : public SpeakerOutput {
 public:
  using Opener = std::function<std::unique_ptr<SpeakerOutput>()>;

  // Starts looking for the device with `open`, on a thread of its own.
  explicit BackgroundSound(Opener open);
  // Waits for the search to end, then closes the device.
  ~BackgroundSound() override;
  BackgroundSound(const BackgroundSound&) = delete;
  BackgroundSound& operator=(const BackgroundSound&) = delete;

  void Play(const std::vector<pc::Speaker::Edge>& edges, pc::Duration now) override;
  std::optional<pc::Duration> Next_Call(pc::Duration now) const override;

  // Whether the search has ended with a device.
  bool Ready() const override { return Device() != nullptr; }

 private:
  SpeakerOutput* Device() const;

  std::unique_ptr<SpeakerOutput> device_;  // written by the search, read once `found_` is set
  std::atomic<bool> found_{false};
  std::thread search_;
};

}  // namespace frontend::core
