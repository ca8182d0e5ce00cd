/*
 * Joins the speaker's rendering to the module's sound functions. Edges go to speaker_, which is
 * given this object as its SampleQueue and reaches the device through the private overrides. The
 * object owns sound_ and closes it when destroyed.
 */
#include "frontend/core/module/module_speaker.h"

#include <time.h>

#include <algorithm>

namespace frontend::core {

std::unique_ptr<ModuleSpeaker> ModuleSpeaker::Open(const VkcWindowModule& module) {
  std::int32_t rate = 0;
  VkcSound* sound = module.sound_open(Sample_Rate, &rate);
  if (!sound) return nullptr;
  // Queued divides by the rate, so a device without a positive one is closed here, before any
  // object owns it.
  if (rate <= 0) {
    module.sound_close(sound);
    return nullptr;
  }
  return std::unique_ptr<ModuleSpeaker>(new ModuleSpeaker(module, sound, rate));
}

ModuleSpeaker::ModuleSpeaker(const VkcWindowModule& module, VkcSound* sound, int rate)
    : module_(module), sound_(sound), rate_(rate), speaker_(*this, rate) {}

ModuleSpeaker::~ModuleSpeaker() {
  module_.sound_close(sound_);
}

void ModuleSpeaker::Play(const std::vector<pc::Speaker::Edge>& edges, pc::Duration now) {
  speaker_.Play(edges, now);
}

std::optional<pc::Duration> ModuleSpeaker::Next_Call(pc::Duration now) const {
  return speaker_.Next_Call(now);
}

void ModuleSpeaker::Play_Out(pc::Duration limit) {
  // This comes before Queued is read, so that samples it queues count in the time to sleep.
  speaker_.Hand_Over();
  const pc::Duration left = std::min(limit, Queued());
  if (left <= pc::Duration{0}) return;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
  const timespec ts{static_cast<time_t>(seconds.count()),
                    static_cast<long>((left - seconds).count())};
  nanosleep(&ts, nullptr);
}

void ModuleSpeaker::Queue(const std::vector<float>& samples) {
  module_.sound_queue(sound_, samples.data(), static_cast<std::uint32_t>(samples.size()));
}

// In nanoseconds: 24000 queued at a rate of 48000 give 500,000,000, half a second. The product
// needs 64 bits.
pc::Duration ModuleSpeaker::Queued() const {
  return pc::Duration{std::int64_t{module_.sound_queued(sound_)} * 1'000'000'000 / rate_};
}

void ModuleSpeaker::Clear() {
  module_.sound_clear(sound_);
}

void ModuleSpeaker::Pause(bool paused) {
  module_.sound_pause(sound_, paused ? 1 : 0);
}

}  // namespace frontend::core
