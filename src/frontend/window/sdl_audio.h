// The PC speaker through the host's sound device (SDL audio), in step with the machine's clock.
// A burst of sound is placed by the edges' own time stamps, from a fixed lead ahead of its
// first edge, so that however late the host wakes the pitch stays as the program timed it.
// Needs no window: the terminal front-end uses it too.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/core/speaker_output.h"
#include "frontend/core/speaker_sound.h"

namespace frontend::window {

class SdlSpeakerOutput : public core::SpeakerOutput {
 public:
  static constexpr int Sample_Rate = 48000;
  // Sound queued ahead of the machine, against the host's scheduling jitter.
  static constexpr pc::Duration Lead = std::chrono::milliseconds(60);

  SdlSpeakerOutput() = default;
  ~SdlSpeakerOutput() override;
  SdlSpeakerOutput(const SdlSpeakerOutput&) = delete;
  SdlSpeakerOutput& operator=(const SdlSpeakerOutput&) = delete;

  // Opens the default sound device; false, with the reason, when there is none.
  bool Open(std::string& error);
  bool Is_Open() const { return device_ != 0; }

  void Play(const std::vector<pc::Speaker::Edge>& edges, pc::Duration now) override;
  std::optional<pc::Duration> Next_Call(pc::Duration now) const override;
  // Lets what is queued play out (at most `limit`), as at the end of the program.
  void Drain(pc::Duration limit);

 private:
  pc::Duration Queued() const;
  pc::Duration Pending() const;
  void Hand_Over();

  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  int rate_ = Sample_Rate;
  std::optional<core::SpeakerSound> sound_;
  std::vector<float> pending_;  // rendered, not yet handed to the device
};

}  // namespace frontend::window

namespace frontend::window {

// The sound device for a front-end without a window (the terminal), which keeps its own
// signal handling; none when no device could be opened.
std::unique_ptr<SdlSpeakerOutput> Open_Sound_Without_Window();

}  // namespace frontend::window
