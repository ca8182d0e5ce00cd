// The host's own time, as the front-ends that wait with ppoll need it.
#pragma once

#include <time.h>

#include "pc/clock.h"

namespace frontend::core {

// The system's monotonic clock: never goes back, whatever the wall clock does.
pc::Duration Monotonic();

// A wait of `d` for ppoll; a wait already over is no wait at all.
timespec To_Timespec(pc::Duration d);

}  // namespace frontend::core
