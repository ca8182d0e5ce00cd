// The PC speaker through a sound device that plays the samples queued to it in order, and
// silence when it runs dry (SDL's audio queue, a web page's audio worklet), in step with the
// machine's clock. A burst of sound is placed by the edges' own time stamps, from a fixed lead
// ahead of its first edge, so that however late the host wakes the pitch stays as the program
// timed it.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "frontend/core/sound/speaker_output.h"
#include "frontend/core/sound/speaker_sound.h"

namespace frontend::core {

class SampleQueue {
 public:
  virtual ~SampleQueue() = default;
  virtual void Queue(const std::vector<float>& samples) = 0;
  // How long what is queued still plays.
  virtual pc::Duration Queued() const = 0;
  virtual void Clear() = 0;
  // A device paused through a long silence takes no time of the machine's.
  virtual void Pause(bool /*paused*/) {}
};

class QueuedSpeaker : public SpeakerOutput {
 public:
  // Sound queued ahead of the machine, against the host's scheduling jitter.
  static constexpr pc::Duration Lead = std::chrono::milliseconds(60);
  // A device left silent this long is paused (its thread sleeps), until the next burst.
  static constexpr pc::Duration Pause_After = std::chrono::seconds(1);

  QueuedSpeaker(SampleQueue& device, int sample_rate);

  void Play(const std::vector<pc::Speaker::Edge>& edges, pc::Duration now) override;
  std::optional<pc::Duration> Next_Call(pc::Duration now) const override;
  // Queues everything rendered so far, as at the end of the program.
  void Hand_Over();

 private:
  // Plays the edges now, as Play does once they are no longer held.
  void Take(const std::vector<pc::Speaker::Edge>& edges, pc::Duration now);
  pc::Duration Pending() const;

  SampleQueue& device_;
  bool paused_ = false;
  std::optional<pc::Duration> quiet_since_;  // machine time the last burst was all handed over
  int rate_;
  SpeakerSound sound_;
  std::vector<float> pending_;                       // rendered, not yet handed to the device
  std::vector<pc::Speaker::Edge> held_;              // given within a burst, not yet taken on
  pc::Duration taken_at_ = pc::Duration::min() / 2;  // machine time edges were last taken on
};

}  // namespace frontend::core
