/*
 * Decides at each turn whether a warning is due and keeps its text until it expires or a key
 * clears it. Check moves the state on: minutes_index_ runs down the table of minutes left, and
 * idle_warned_for_ holds the key whose silence has been warned of. Next reads the same state to
 * say when a turn is needed; asked before Check, it may name a time already past.
 */
#include "frontend/door/session_warnings.h"

#include <array>

namespace frontend::door {

namespace {

constexpr std::array<int, 4> Minutes_Left = {5, 3, 2, 1};
constexpr int Bottom_Row = 24;
constexpr std::uint8_t Status_Colours = 0x3B;  // light cyan on cyan, as the status lines
constexpr std::uint8_t Notice_Colours = 0x3F;  // white on cyan, the words themselves

std::string Count(long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// 60 seconds is "1 minute" but 90 stays "90 seconds"; parts of a second are dropped.
std::string Spoken(pc::Duration d) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(d).count();
  if (seconds % 60 == 0) return Count(seconds / 60, "minute", "minutes");
  return Count(seconds, "second", "seconds");
}

}  // namespace

SessionWarnings::SessionWarnings(std::optional<pc::Duration> end_of_call, pc::Duration idle_limit,
                                 pc::Duration start)
    : end_(end_of_call), idle_limit_(idle_limit) {
  // Only the warnings still ahead: a call that begins with 4 minutes left is first told at 3.
  while (Next_Time_Warning() && *Next_Time_Warning() <= start) ++minutes_index_;
}

// For a call ending at minute 60, index 0 gives 55 and index 3 gives 59; past the table there is
// none.
std::optional<pc::Duration> SessionWarnings::Next_Time_Warning() const {
  if (!end_ || minutes_index_ >= static_cast<int>(Minutes_Left.size())) return std::nullopt;
  return *end_ - std::chrono::minutes(Minutes_Left[static_cast<std::size_t>(minutes_index_)]);
}

// A limit of 10 minutes warns 9 minutes after the key, one of 40 seconds after 20.
pc::Duration SessionWarnings::Idle_Warning(pc::Duration last_key) const {
  return last_key + idle_limit_ - std::min(Idle_Lead, idle_limit_ / 2);
}

bool SessionWarnings::Check(pc::Duration now, pc::Duration last_key) {
  if (Showing() && now >= notice_until_) notice_.clear();
  std::string due;
  // A slow turn may pass more than one: the caller is told the latest.
  while (Next_Time_Warning() && now >= *Next_Time_Warning()) {
    due = Count(Minutes_Left[static_cast<std::size_t>(minutes_index_)], "minute", "minutes") +
          " left in this call";
    ++minutes_index_;
  }
  // A time warning goes first; an idle one due in the same turn stays unmarked, so the next Check
  // gives it. A new key arms it again.
  if (due.empty() && idle_warned_for_ != last_key && now >= Idle_Warning(last_key)) {
    idle_warned_for_ = last_key;
    due = "No key for a while: without one the door closes in " +
          Spoken(last_key + idle_limit_ - Idle_Warning(last_key));
  }
  if (due.empty()) return false;
  notice_ = due;
  notice_until_ = now + Notice_Time;
  return true;
}

void SessionWarnings::Lay_Over(pc::Video::Page& page) const {
  if (!Showing()) return;
  const std::string text = " " + notice_ + " ";
  // A text of 30 characters starts at column 25; one of 80 or more starts at 0 and is cut at the
  // edge.
  const std::size_t first = text.size() < 80 ? (80 - text.size()) / 2 : 0;
  for (std::size_t column = 0; column < 80; ++column) {
    // Two bytes a cell, character then colours: row 24 starts at byte 3840.
    const std::size_t at = (Bottom_Row * 80 + column) * 2;
    const bool word = column >= first && column - first < text.size();
    page[at] = static_cast<std::uint8_t>(word ? text[column - first] : ' ');
    page[at + 1] = word ? Notice_Colours : Status_Colours;
  }
}

std::optional<pc::Duration> SessionWarnings::Next(pc::Duration last_key) const {
  std::optional<pc::Duration> next = Next_Time_Warning();
  // Once given for this key, the idle warning no longer counts here.
  if (idle_warned_for_ != last_key) {
    const pc::Duration idle = Idle_Warning(last_key);
    if (!next || idle < *next) next = idle;
  }
  if (Showing() && (!next || notice_until_ < *next)) next = notice_until_;
  return next;
}

}  // namespace frontend::door
