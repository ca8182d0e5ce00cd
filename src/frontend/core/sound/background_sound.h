// The sound device, looked for in the background: asking the sound system can take a few hundred
// milliseconds, and a sound server that takes the connection and never answers holds the asking
// thread for half a minute; the picture must wait for neither, nor the end of the program. Until
// the device is there the speaker is not heard (the intro's first sweep comes later than that on
// any machine seen so far); when none is found, it never is, as without a device.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "frontend/core/sound/speaker_output.h"

namespace frontend::core {

class BackgroundSound : public SpeakerOutput {
 public:
  using Opener = std::function<std::unique_ptr<SpeakerOutput>()>;
  // How long the end of the program waits for a search still going on.
  static constexpr std::chrono::milliseconds End_Wait{500};

  // Starts looking for the device with `open`, on a thread of its own that takes no signals but
  // the faults, nor does any thread it starts.
  explicit BackgroundSound(Opener open, std::chrono::milliseconds end_wait = End_Wait);
  // Waits at most `end_wait` for the search to end, then closes the device; a search still
  // going on is left to end by itself, and closes what it finds.
  ~BackgroundSound() override;
  BackgroundSound(const BackgroundSound&) = delete;
  BackgroundSound& operator=(const BackgroundSound&) = delete;

  void Play(const std::vector<pc::Speaker::Edge>& edges, pc::Duration now) override;
  std::optional<pc::Duration> Next_Call(pc::Duration now) const override;
  void Play_Out(pc::Duration limit) override;

  // Whether the search has ended with a device.
  bool Ready() const override { return Device() != nullptr; }
  // While it is still looked for, or found.
  bool May_Play() const override;

 private:
  struct Search;
  SpeakerOutput* Device() const;

  std::shared_ptr<Search> search_;  // shared with the thread, which may outlive this
  std::chrono::milliseconds end_wait_;
};

}  // namespace frontend::core
