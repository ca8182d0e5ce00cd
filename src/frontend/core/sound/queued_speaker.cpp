#include "frontend/core/sound/queued_speaker.h"

#include <algorithm>

namespace frontend::core {

namespace {
// More than this queued means the machine's clock ran away from the device: start afresh.
constexpr pc::Duration Most_Queued = std::chrono::milliseconds(500);
// Topped up this often, as often as the host's loop wakes for a sweep anyway, and with the lead
// still well ahead of the device's own buffer.
constexpr pc::Duration Refill = std::chrono::milliseconds(20);
constexpr pc::Duration Piece = std::chrono::milliseconds(5);
}  // namespace

QueuedSpeaker::QueuedSpeaker(SampleQueue& device, int sample_rate)
    : device_(device), rate_(sample_rate), sound_(sample_rate) {}

void QueuedSpeaker::Play(const std::vector<pc::Speaker::Edge>& edges, pc::Duration now) {
  if (!edges.empty() && paused_) {
    // Woken before anything is queued, so that the burst's start plays after its lead.
    device_.Pause(false);
    paused_ = false;
  }
  if (!edges.empty()) quiet_since_.reset();
  if (!edges.empty() && sound_.Silent()) {
    // A new burst: it starts a lead ahead of the device, less what still plays. The silence
    // before its first edge is skipped down to that lead, or made up to it.
    const pc::Duration lead = std::max(pc::Duration{0}, Lead - device_.Queued() - Pending());
    sound_.Skip_To(edges.front().at - lead);
    const pc::Duration gap = edges.front().at - sound_.Rendered_To();
    if (gap < lead) {
      const auto samples = static_cast<std::size_t>((lead - gap).count() * rate_ / 1'000'000'000);
      pending_.insert(pending_.end(), samples, 0.0f);
    }
  }
  for (const auto& edge : edges) sound_.Add(edge);
  // Silence is not rendered on: the device plays silence by itself when it runs dry, and the
  // next burst starts a lead ahead of it again.
  if (edges.empty() && sound_.Silent()) {
    Hand_Over();
    if (!quiet_since_) quiet_since_ = now;
    // Once what was queued has played and a while has passed in silence, the device sleeps.
    if (!paused_ && now - *quiet_since_ >= Pause_After && device_.Queued() <= pc::Duration{0}) {
      device_.Pause(true);
      paused_ = true;
    }
    return;
  }
  sound_.Render_To(now, pending_);
  // Small pieces cost the device's lock each; a few milliseconds go at once, sooner when the
  // device is about to run dry.
  if (pending_.empty() || (Pending() < Piece && device_.Queued() > Piece)) return;
  if (device_.Queued() > Most_Queued) device_.Clear();
  Hand_Over();
}

void QueuedSpeaker::Hand_Over() {
  if (pending_.empty()) return;
  device_.Queue(pending_);
  pending_.clear();
}

pc::Duration QueuedSpeaker::Pending() const {
  return pc::Duration{static_cast<std::int64_t>(pending_.size()) * 1'000'000'000 / rate_};
}

std::optional<pc::Duration> QueuedSpeaker::Next_Call(pc::Duration now) const {
  if (sound_.Silent() && pending_.empty()) {
    // Silent: called once more to pause the device, then not until the next burst.
    if (paused_) return std::nullopt;
    if (!quiet_since_) return now;
    const pc::Duration pause_at = *quiet_since_ + Pause_After;
    return pause_at > now ? pause_at : now + Refill;  // still playing out what was queued
  }
  return now + Refill;
}

}  // namespace frontend::core
