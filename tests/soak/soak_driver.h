// The soak: the whole program on the scripted front-end, fed one step at a time by a seeded
// random stream of what a person can do on each screen, with the program's promises checked at
// every wait for input. The same seed and event count always give the same run.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pc {
class Machine;
}

namespace soak {

struct SoakOptions {
  std::uint64_t seed = 1;
  // Steps of the random stream; the driver then closes what is open and ends the program.
  long events = 5000;
  // How many of the last steps a failure report lists.
  int steps_shown = 40;
  // Called at every wait for input with the number of steps given so far; a test of the soak
  // itself uses it to break a promise on purpose and see it reported.
  std::function<void(pc::Machine&, long steps)> tamper;
};

struct SoakResult {
  bool ok = true;
  std::string failure;  // the first promise broken, with what the driver saw
  long failed_at = -1;  // the step after which it was seen
  long events_run = 0;
  std::vector<std::string> last_steps;  // the steps before the failure, oldest first
  // What the run went through, by name ("forms opened", "files saved", ...).
  std::map<std::string, long> counts;
};

SoakResult Run_Soak(const SoakOptions& options);

// Runs the seed; on a failure, looks for the shortest prefix of its stream that still fails
// (halving the distance each time) and reports that run.
struct ShrunkFailure {
  SoakResult first;     // the failing run as asked for
  SoakResult shortest;  // the run of the shortest failing prefix found
};
ShrunkFailure Shrink(const SoakOptions& options, const SoakResult& failed);

// A report for a person: the seed, the shortest prefix, how to run it again, its last steps.
std::string Describe(const SoakOptions& options, const ShrunkFailure& shrunk);

}  // namespace soak
