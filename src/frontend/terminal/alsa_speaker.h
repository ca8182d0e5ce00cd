// The PC speaker through ALSA's playback device, with no window library: the terminal's light
// way to a sound device. Rendered here and written to the device without ever waiting for it;
// the device is closed through a long silence (nothing of the program's wakes while it is) and
// opened again for the next burst.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/core/sound/queued_speaker.h"
#include "frontend/core/sound/speaker_output.h"
#include "frontend/terminal/alsa_library.h"

namespace frontend::terminal {

class AlsaSpeaker : public core::SpeakerOutput, private core::SampleQueue {
 public:
  // Asked for; a device may give another rate, which the speaker then renders at.
  static constexpr int Wanted_Rate = 48000;
  // The device's buffer, asked for: room for all the speaker ever queues ahead, so that a write
  // finds it full only when the machine's clock ran away from it.
  static constexpr std::chrono::milliseconds Buffer{500};

  // Opens `device`, an ALSA device name; none when libasound is not installed or the device
  // does not open. Either way nothing is said on standard error.
  static std::unique_ptr<AlsaSpeaker> Open(const std::string& device = "default");
  ~AlsaSpeaker() override;
  AlsaSpeaker(const AlsaSpeaker&) = delete;
  AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;

  void Play(const std::vector<pc::Speaker::Edge>& edges, pc::Duration now) override;
  std::optional<pc::Duration> Next_Call(pc::Duration now) const override;
  void Play_Out(pc::Duration limit) override;

  int Rate() const { return rate_; }
  // Whether the device takes floats; else 16-bit samples.
  bool Takes_Floats() const { return floats_; }

 private:
  AlsaSpeaker(const AlsaLibrary& alsa, std::string device, snd_pcm_t* pcm, int rate, bool floats);

  void Queue(const std::vector<float>& samples) override;
  pc::Duration Queued() const override;
  void Clear() override;
  void Pause(bool paused) override;

  // Writes what the device has room for of the samples that wait.
  void Write_Waiting();
  void Close_Device();

  AlsaLibrary alsa_;
  std::string device_;
  snd_pcm_t* pcm_;  // none while paused, or once the device failed
  int rate_;
  bool floats_;
  std::vector<float> waiting_;     // handed over, not yet taken by the device
  std::vector<std::int16_t> s16_;  // the samples as a 16-bit device takes them
  core::QueuedSpeaker speaker_;
};

}  // namespace frontend::terminal
