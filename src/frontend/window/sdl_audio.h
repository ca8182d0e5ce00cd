// The PC speaker through the host's sound device (SDL's audio queue), in step with the machine's
// clock. Needs no window: the terminal front-end uses it too.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/core/sound/queued_speaker.h"
#include "frontend/core/sound/speaker_output.h"

namespace frontend::window {

class SdlSpeakerOutput : public core::SpeakerOutput, private core::SampleQueue {
 public:
  static constexpr int Sample_Rate = 48000;

  SdlSpeakerOutput() = default;
  ~SdlSpeakerOutput() override;
  SdlSpeakerOutput(const SdlSpeakerOutput&) = delete;
  SdlSpeakerOutput& operator=(const SdlSpeakerOutput&) = delete;

  // Opens the default sound device; false, with the reason, when there is none.
  bool Open(std::string& error);
  bool Is_Open() const { return device_ != 0; }

  void Play(const std::vector<pc::Speaker::Edge>& edges, pc::Duration now) override;
  std::optional<pc::Duration> Next_Call(pc::Duration now) const override;
  void Play_Out(pc::Duration limit) override;

 private:
  void Queue(const std::vector<float>& samples) override;
  pc::Duration Queued() const override;
  void Clear() override;

  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  int rate_ = Sample_Rate;
  std::optional<core::QueuedSpeaker> speaker_;
};

}  // namespace frontend::window

namespace frontend::window {

// The sound device for a front-end without a window (the terminal), which keeps its own
// signal handling; none when no device could be opened.
std::unique_ptr<SdlSpeakerOutput> Open_Sound_Without_Window();

}  // namespace frontend::window
