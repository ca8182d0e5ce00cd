// The host's sound device through SDL's audio queue: mono float samples, played in the order
// they come and silence when it runs dry. Needs no window: the terminal uses it too.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

namespace frontend::window {

class SdlSound {
 public:
  ~SdlSound();
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  // The default sound device, playing; none when there is none. What the sound libraries say
  // meanwhile (on standard error, the terminal the program draws on) goes nowhere.
  static std::unique_ptr<SdlSound> Open(int wanted_rate);

  int Rate() const { return rate_; }
  void Queue(const float* samples, std::uint32_t count);
  std::uint32_t Queued() const;
  void Clear();
  // A paused device is closed: SDL's audio thread would go on waking for every buffer of
  // silence while the device is merely paused. It is opened again as it was.
  void Pause(bool paused);

 private:
  SdlSound() = default;

  SDL_AudioSpec spec_{};  // as opened first
  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  int rate_ = 0;
  bool paused_ = true;
};

}  // namespace frontend::window
