// Where a front-end sends the PC speaker: a sound device, when one could be opened.
#pragma once

#include <optional>
#include <vector>

#include "pc/clock.h"
#include "pc/speaker.h"

namespace frontend::core {

class SpeakerOutput {
 public:
  virtual ~SpeakerOutput() = default;
  // The speaker's port writes since the last call, and the machine's time now: plays what
  // sounded up to now.
  virtual void Play(const std::vector<pc::Speaker::Edge>& edges, pc::Duration now) = 0;
  // When the output must be called again even if nothing happens (a tone still playing, a
  // step still dying away), in machine time; none when it is quiet.
  virtual std::optional<pc::Duration> Next_Call(pc::Duration now) const = 0;
  // Whether a device plays what it is given; while it does not, the front-end's bell stands in.
  virtual bool Ready() const { return true; }
  // Whether it plays what it is given, or may soon (a device still being looked for).
  virtual bool May_Play() const { return Ready(); }
  // Lets what was given play out, at most `limit`, as at the end of the program.
  virtual void Play_Out(pc::Duration /*limit*/) {}
};

}  // namespace frontend::core
