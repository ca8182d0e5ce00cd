// The warnings a caller gets before the door closes on them: when 5, 3, 2 and 1 minutes of the
// call are left, and a minute before the idle limit (at half of a limit of a minute or less).
// Each is a notice on the bottom row, in the program's status colours, that the door lays over
// the page it sends, with the bell; the next key or a few seconds take it away, and since the
// page itself was never touched, the row is then shown exactly as the program has it.
#pragma once

#include <optional>
#include <string>

#include "pc/clock.h"
#include "pc/video.h"

namespace frontend::door {

class SessionWarnings {
 public:
  static constexpr pc::Duration Notice_Time = std::chrono::seconds(6);
  static constexpr pc::Duration Idle_Lead = std::chrono::minutes(1);

  // `end_of_call`: when the caller's time is up (none: no limit); times are the host's, counted
  // from `start`, when the call began.
  SessionWarnings(std::optional<pc::Duration> end_of_call, pc::Duration idle_limit,
                  pc::Duration start);

  // Called every turn, with the time of the caller's last key: true when a warning fell due
  // and its notice begins now (the bell is the caller's to ring).
  bool Check(pc::Duration now, pc::Duration last_key);
  // A key from the caller takes the notice away.
  void Key_Pressed() { notice_.clear(); }

  // The notice on the bottom row, while there is one.
  bool Showing() const { return !notice_.empty(); }
  const std::string& Notice() const { return notice_; }
  // `page` with the notice laid over its bottom row.
  void Lay_Over(pc::Video::Page& page) const;

  // When a turn is next needed: the next warning or the end of the notice.
  std::optional<pc::Duration> Next(pc::Duration last_key) const;

 private:
  std::optional<pc::Duration> Next_Time_Warning() const;
  pc::Duration Idle_Warning(pc::Duration last_key) const;

  std::optional<pc::Duration> end_;
  pc::Duration idle_limit_;
  int minutes_index_ = 0;                        // the next of the minutes-left warnings
  std::optional<pc::Duration> idle_warned_for_;  // the last key the idle warning was given for
  std::string notice_;                           // CP437; empty: none shown
  pc::Duration notice_until_{0};
};

}  // namespace frontend::door
