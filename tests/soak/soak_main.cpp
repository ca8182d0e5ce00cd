// The long soak: the fuzz properties on millions of inputs, then many seeds of the whole program,
// each for many steps, for as long as asked.
//   vkc_soak [--seed N | --first N --seeds K] [--events E] [--minutes M] [--fuzz F] [--detail]
// With --minutes the seeds go on from --first until the time is up. --fuzz scales the inputs of
// the properties (1: ten million for the key decoder; 0: none). A failure prints the seed, the
// shortest failing prefix and its last steps (or the input that broke a property), and the exit
// code is 1.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/properties.h"
#include "soak/soak_driver.h"

namespace {

struct Arguments {
  std::uint64_t first = 1;
  long seeds = 10;
  long events = 100000;
  double minutes = 0;
  double fuzz = 1;
  bool detail = false;  // also what opened each pop-up
};

bool Parse(int argc, char** argv, Arguments& a) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--detail") {
      a.detail = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (arg == "--seed") {
      a.first = std::strtoull(value, nullptr, 10);
      a.seeds = 1;
    } else if (arg == "--first") {
      a.first = std::strtoull(value, nullptr, 10);
    } else if (arg == "--seeds") {
      a.seeds = std::strtol(value, nullptr, 10);
    } else if (arg == "--events") {
      a.events = std::strtol(value, nullptr, 10);
    } else if (arg == "--fuzz") {
      a.fuzz = std::strtod(value, nullptr);
    } else if (arg == "--minutes") {
      a.minutes = std::strtod(value, nullptr);
    } else {
      return false;
    }
  }
  return true;
}

long Peak_Memory_Kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments a;
  if (!Parse(argc, argv, a)) {
    std::fprintf(stderr,
                 "usage: vkc_soak [--seed N | --first N --seeds K] [--events E] [--minutes M] "
                 "[--fuzz F] [--detail]\n");
    return 2;
  }
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto elapsed_minutes = [&] {
    return std::chrono::duration<double>(Clock::now() - start).count() / 60;
  };
  struct Property {
    const char* name;
    std::optional<fuzz::Failure> (*check)(std::uint64_t, long);
    long inputs;
  };
  const Property properties[] = {{"key decoder", fuzz::Key_Decoder, 10'000'000},
                                 {"picture codec", fuzz::Picture_Codec, 100'000},
                                 {"line reader", fuzz::Line_Reader, 200'000},
                                 {"drop file", fuzz::Drop_File, 1'000'000}};
  for (const Property& p : properties) {
    const long inputs = static_cast<long>(static_cast<double>(p.inputs) * a.fuzz);
    if (inputs <= 0) continue;
    const auto property_start = Clock::now();
    if (const auto failure = p.check(a.first, inputs)) {
      std::printf("%s: %s\nseed %llu, input \"%s\"\n", p.name, failure->property.c_str(),
                  static_cast<unsigned long long>(a.first), failure->input.c_str());
      return 1;
    }
    std::printf("%s: %ld inputs held in %.1f s\n", p.name, inputs,
                std::chrono::duration<double>(Clock::now() - property_start).count());
    std::fflush(stdout);
  }
  long total = 0, seeds_run = 0;
  for (std::uint64_t seed = a.first;; ++seed) {
    if (a.minutes > 0 ? elapsed_minutes() >= a.minutes : seeds_run >= a.seeds) break;
    soak::SoakOptions options;
    options.seed = seed;
    options.events = a.events;
    const auto seed_start = Clock::now();
    const soak::SoakResult result = soak::Run_Soak(options);
    ++seeds_run;
    total += result.events_run;
    if (!result.ok) {
      std::fputs(soak::Describe(options, soak::Shrink(options, result)).c_str(), stdout);
      return 1;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - seed_start).count();
    std::printf("seed %llu: %ld steps in %.1f s;", static_cast<unsigned long long>(seed),
                result.events_run, seconds);
    for (const auto& [what, n] : result.counts)
      if (a.detail || what.rfind("pop-ups opened by", 0) != 0)
        std::printf(" %s %ld;", what.c_str(), n);
    std::printf("\n");
    std::fflush(stdout);
  }
  std::printf("soak: %ld seeds, %ld steps, every promise kept; %.1f minutes, peak memory %ld KiB\n",
              seeds_run, total, elapsed_minutes(), Peak_Memory_Kib());
  return 0;
}
