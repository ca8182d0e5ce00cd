// The PC speaker through the window module's sound device: rendered here, played there.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "frontend/core/module/window_module_abi.h"
#include "frontend/core/sound/queued_speaker.h"
#include "frontend/core/sound/speaker_output.h"

namespace frontend::core {

class ModuleSpeaker : public SpeakerOutput, private SampleQueue {
 public:
  static constexpr int Sample_Rate = 48000;

  // Opens the module's sound device; none when there is none.
  static std::unique_ptr<ModuleSpeaker> Open(const VkcWindowModule& module);
  ~ModuleSpeaker() override;
  ModuleSpeaker(const ModuleSpeaker&) = delete;
  ModuleSpeaker& operator=(const ModuleSpeaker&) = delete;

  void Play(const std::vector<pc::Speaker::Edge>& edges, pc::Duration now) override;
  std::optional<pc::Duration> Next_Call(pc::Duration now) const override;
  void Play_Out(pc::Duration limit) override;

 private:
  ModuleSpeaker(const VkcWindowModule& module, VkcSound* sound, int rate);

  void Queue(const std::vector<float>& samples) override;
  pc::Duration Queued() const override;
  void Clear() override;
  void Pause(bool paused) override;

  const VkcWindowModule& module_;
  VkcSound* sound_;
  int rate_;
  QueuedSpeaker speaker_;
};

}  // namespace frontend::core
