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
// The longest wait for the next refill, well within the lead.
constexpr pc::Duration Longest_Refill = std::chrono::milliseconds(40);
}  // namespace

QueuedSpeaker::QueuedSpeaker(SampleQueue& device, int sample_rate)
    : device_(device), rate_(sample_rate), sound_(sample_rate) {}

void QueuedSpeaker::Play(const std::vector<pc::Speaker::Edge>& edges, pc::Duration now) {
  // A sweep comes a toggle at a time, each in a turn of its own: within a burst its edges are
  // held and taken on a few milliseconds at once, each at its own time as ever, so that the
  // sound and the device are not worked on for every toggle.
  if (!edges.empty() && !paused_ && !sound_.Silent() && now - taken_at_ < Piece) {
    held_.insert(held_.end(), edges.begin(), edges.end());
    return;
  }
  taken_at_ = now;
  if (held_.empty()) {
    Take(edges, now);
    return;
  }
  held_.insert(held_.end(), edges.begin(), edges.end());
  const std::vector<pc::Speaker::Edge> all = std::move(held_);
  held_.clear();
  Take(all, now);
}

void QueuedSpeaker::Take(const std::vector<pc::Speaker::Edge>& edges, pc::Duration now) {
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
  if (edges.empty() && sound_.Silent()) {
    // It has just died away: all of it goes, and the silence starts now.
    Hand_Over();
    quiet_since_ = now;
    return;
  }
  // Small pieces cost the device a call each (a sweep comes a toggle at a time): a few
  // milliseconds go at once, sooner when the device is about to run dry. One that has run dry,
  // or that takes samples as they come, loses nothing to a piece that waits for the few more.
  if (pending_.empty()) return;
  if (Pending() < Piece) {
    const pc::Duration queued = device_.Queued();
    if (queued > Piece || queued <= pc::Duration{0}) return;
  }
  if (device_.Queued() > Most_Queued) device_.Clear();
  Hand_Over();
}

void QueuedSpeaker::Hand_Over() {
  if (!held_.empty()) {
    const std::vector<pc::Speaker::Edge> all = std::move(held_);
    held_.clear();
    Take(all, all.back().at);
  }
  if (pending_.empty()) return;
  device_.Queue(pending_);
  pending_.clear();
}

pc::Duration QueuedSpeaker::Pending() const {
  return pc::Duration{static_cast<std::int64_t>(pending_.size()) * 1'000'000'000 / rate_};
}

std::optional<pc::Duration> QueuedSpeaker::Next_Call(pc::Duration now) const {
  // Held edges are taken on by the next refill at the latest.
  if (!held_.empty()) return std::min(now, taken_at_) + Refill;
  if (sound_.Silent() && pending_.empty()) {
    // Silent: called once more to pause the device, then not until the next burst.
    if (paused_) return std::nullopt;
    if (!quiet_since_) return now;
    const pc::Duration pause_at = *quiet_since_ + Pause_After;
    return pause_at > now ? pause_at : now + Refill;  // still playing out what was queued
  }
  // A sound that only dies away is called once more when it is over, if the lead still holds
  // out until then, rather than at every refill.
  if (const std::optional<pc::Duration> silent = sound_.Silent_At();
      silent && *silent <= now + Longest_Refill)
    return std::max(now, *silent);
  return now + Refill;
}

}  // namespace frontend::core
