// The host's own time, for the loop and for the front-ends that wait with ppoll.
#pragma once

#include <time.h>

#include "frontend/core/loop/host_loop.h"
#include "pc/clock.h"

namespace frontend::core {

// The system's monotonic clock: never goes back, whatever the wall clock does.
pc::Duration Monotonic();

// A wait of `d` for ppoll; a wait already over is no wait at all.
timespec To_Timespec(pc::Duration d);

// The monotonic clock, counted from when the front-end started.
class MonotonicClock : public HostClock {
 public:
  MonotonicClock() : start_(Monotonic()) {}
  pc::Duration Now() const override { return Monotonic() - start_; }
  // Counts from now on, as when the front-end is ready to show anything.
  void Restart() { start_ = Monotonic(); }

 private:
  pc::Duration start_;
};

// Virtual time: passes only when it is moved on.
class ManualClock : public HostClock {
 public:
  pc::Duration Now() const override { return now_; }
  void Advance_To(pc::Duration t) {
    if (t > now_) now_ = t;
  }
  void Advance(pc::Duration d) { now_ += d; }

 private:
  pc::Duration now_{0};
};

}  // namespace frontend::core
