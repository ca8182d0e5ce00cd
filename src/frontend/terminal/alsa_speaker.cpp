#include "frontend/terminal/alsa_speaker.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "frontend/core/loop/host_loop.h"
#include "frontend/core/tty/standard_error_silenced.h"
#include "frontend/core/tty/thread_signals.h"

namespace frontend::terminal {

namespace {

using namespace std::chrono_literals;

// While a device waits for room, the speaker is called again this soon to write the rest.
constexpr pc::Duration Retry = 20ms;
// Underruns recovered from in one write before the device is given up as broken.
constexpr int Most_Recoveries = 3;

// Opens the device for the speaker: mono, interleaved writes that never wait, the rate asked
// for or the nearest the device has (exactly that rate with `exact`), floats if it takes them
// (or as `floats` says with `exact`) else 16-bit samples, and playing from the first write on.
snd_pcm_t* Open_Pcm(const AlsaLibrary& a, const std::string& name, bool exact, int& rate,
                    bool& floats) {
  // A sound server's plugin may start threads of its own: they take no signals meant for the
  // program.
  const core::EndingSignalsBlocked blocked;
  const core::StandardErrorSilenced silenced;
  snd_pcm_t* pcm = nullptr;
  if (a.pcm_open(&pcm, name.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
  snd_pcm_hw_params_t* hw = nullptr;
  snd_pcm_sw_params_t* sw = nullptr;
  bool ok = a.hw_params_malloc(&hw) == 0 && a.sw_params_malloc(&sw) == 0 &&
            a.hw_params_any(pcm, hw) >= 0 &&
            a.hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) >= 0 &&
            a.hw_params_set_channels(pcm, hw, 1) >= 0;
  if (ok) {
    // Opened again, a device takes the samples as it did the first time.
    const bool try_floats = !exact || floats;
    const bool try_s16 = !exact || !floats;
    floats = try_floats && a.hw_params_set_format(pcm, hw, SND_PCM_FORMAT_FLOAT) >= 0;
    ok = floats || (try_s16 && a.hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16) >= 0);
  }
  unsigned got_rate = static_cast<unsigned>(rate);
  if (ok) {
    ok = exact ? a.hw_params_set_rate(pcm, hw, got_rate, 0) >= 0
               : a.hw_params_set_rate_near(pcm, hw, &got_rate, nullptr) >= 0;
  }
  if (ok) {
    auto buffer_us = static_cast<unsigned>(std::chrono::microseconds(AlsaSpeaker::Buffer).count());
    unsigned period_us = buffer_us / 4;
    ok = a.hw_params_set_buffer_time_near(pcm, hw, &buffer_us, nullptr) >= 0;
    // The period is a wish: a device that has none so short or long keeps its own.
    if (ok) a.hw_params_set_period_time_near(pcm, hw, &period_us, nullptr);
    ok = ok && a.hw_params(pcm, hw) >= 0;
  }
  // By default a device starts only once its buffer is full: half a second late.
  ok = ok && a.sw_params_current(pcm, sw) >= 0 &&
       a.sw_params_set_start_threshold(pcm, sw, 1) >= 0 && a.sw_params(pcm, sw) >= 0;
  if (hw) a.hw_params_free(hw);
  if (sw) a.sw_params_free(sw);
  if (!ok || got_rate == 0) {
    a.pcm_close(pcm);
    return nullptr;
  }
  rate = static_cast<int>(got_rate);
  return pcm;
}

}  // namespace

std::unique_ptr<AlsaSpeaker> AlsaSpeaker::Open(const std::string& device) {
  const std::optional<AlsaLibrary> alsa = AlsaLibrary::Load();
  if (!alsa) return nullptr;
  int rate = Wanted_Rate;
  bool floats = true;
  snd_pcm_t* pcm = Open_Pcm(*alsa, device, false, rate, floats);
  if (!pcm) return nullptr;
  return std::unique_ptr<AlsaSpeaker>(new AlsaSpeaker(*alsa, device, pcm, rate, floats));
}

AlsaSpeaker::AlsaSpeaker(const AlsaLibrary& alsa, std::string device, snd_pcm_t* pcm, int rate,
                         bool floats)
    : alsa_(alsa),
      device_(std::move(device)),
      pcm_(pcm),
      rate_(rate),
      floats_(floats),
      speaker_(*this, rate) {}

AlsaSpeaker::~AlsaSpeaker() {
  Close_Device();
}

void AlsaSpeaker::Close_Device() {
  waiting_.clear();
  if (!pcm_) return;
  alsa_.pcm_close(pcm_);
  pcm_ = nullptr;
}

void AlsaSpeaker::Play(const std::vector<pc::Speaker::Edge>& edges, pc::Duration now) {
  if (!waiting_.empty()) Write_Waiting();
  speaker_.Play(edges, now);
}

std::optional<pc::Duration> AlsaSpeaker::Next_Call(pc::Duration now) const {
  const std::optional<pc::Duration> next = speaker_.Next_Call(now);
  return waiting_.empty() ? next : core::Earliest(next, now + Retry);
}

void AlsaSpeaker::Play_Out(pc::Duration limit) {
  speaker_.Hand_Over();
  // Slept in steps while samples still wait for room, so that they get it as it is made.
  for (pc::Duration left = limit; left > pc::Duration{0};) {
    Write_Waiting();
    pc::Duration step = std::min(left, Queued());
    if (step <= pc::Duration{0}) return;
    if (!waiting_.empty()) step = std::min(step, Retry);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(step);
    const timespec ts{static_cast<time_t>(seconds.count()),
                      static_cast<long>((step - seconds).count())};
    nanosleep(&ts, nullptr);
    left -= step;
  }
}

void AlsaSpeaker::Queue(const std::vector<float>& samples) {
  // A device that did not open again stays silent until the next burst opens it.
  if (!pcm_) return;
  waiting_.insert(waiting_.end(), samples.begin(), samples.end());
  Write_Waiting();
}

void AlsaSpeaker::Write_Waiting() {
  std::size_t written = 0;
  int recoveries = 0;
  while (pcm_ && written < waiting_.size()) {
    const auto count = static_cast<snd_pcm_uframes_t>(waiting_.size() - written);
    snd_pcm_sframes_t n = 0;
    if (floats_) {
      n = alsa_.writei(pcm_, waiting_.data() + written, count);
    } else {
      s16_.resize(count);
      std::transform(
          waiting_.begin() + static_cast<long>(written), waiting_.end(), s16_.begin(),
          [](float s) { return static_cast<std::int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767.0f); });
      n = alsa_.writei(pcm_, s16_.data(), count);
    }
    if (n == -EAGAIN) break;  // full: the rest goes in a later call
    if ((n == -EPIPE || n == -ESTRPIPE) && ++recoveries <= Most_Recoveries) {
      // The device ran dry between bursts, as the speaker lets it, or the machine was
      // suspended: it starts afresh with these samples.
      if (alsa_.prepare(pcm_) >= 0) continue;
    }
    if (n < 0) {
      // Gone (unplugged) or broken: silent from now on, until a burst after a silence opens
      // it again.
      Close_Device();
      return;
    }
    written += static_cast<std::size_t>(n);
  }
  waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<long>(written));
}

pc::Duration AlsaSpeaker::Queued() const {
  if (!pcm_) return pc::Duration{0};
  snd_pcm_sframes_t frames = 0;
  // A device that ran dry plays nothing more.
  if (alsa_.delay(pcm_, &frames) < 0 || frames < 0) frames = 0;
  const auto samples =
      static_cast<std::int64_t>(frames) + static_cast<std::int64_t>(waiting_.size());
  return pc::Duration{samples * 1'000'000'000 / rate_};
}

void AlsaSpeaker::Clear() {
  waiting_.clear();
  if (!pcm_) return;
  alsa_.drop(pcm_);
  alsa_.prepare(pcm_);
}

void AlsaSpeaker::Pause(bool paused) {
  if (paused) {
    Close_Device();
    return;
  }
  if (pcm_) return;
  // As it was first opened: the speaker renders at that rate, in that format.
  int rate = rate_;
  bool floats = floats_;
  pcm_ = Open_Pcm(alsa_, device_, true, rate, floats);
}

}  // namespace frontend::terminal
