/*
 * Reads the monotonic clock and splits durations into the seconds and nanoseconds ppoll takes.
 */
#include "frontend/core/loop/host_clock.h"

namespace frontend::core {

pc::Duration Monotonic() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

timespec To_Timespec(pc::Duration d) {
  // ppoll refuses a negative time, so -5 ms becomes {0, 0}.
  if (d.count() < 0) d = pc::Duration{0};
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(d);
  return {static_cast<time_t>(seconds.count()), static_cast<long>((d - seconds).count())};
}

}  // namespace frontend::core
