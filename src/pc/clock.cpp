/*
 * Turns the clock's nanoseconds into BIOS ticks, dropping the unfinished one.
 */
#include "pc/clock.h"

namespace pc {

std::uint32_t Clock::Bios_Ticks() const {
  // ticks = seconds * 1193182 / 65536, split so that no product overflows.
  constexpr std::uint64_t Pit_Hz = 1193182;
  constexpr std::uint64_t Counts_Per_Tick = 65536;
  const auto ns = static_cast<std::uint64_t>(now_.count());
  const std::uint64_t seconds = ns / 1000000000u;
  const std::uint64_t rest = ns % 1000000000u;
  // Counted from zero each time, so remainders do not build up: 1 s gives 18 ticks, 10 s gives
  // 182.
  const std::uint64_t counts = seconds * Pit_Hz + rest * Pit_Hz / 1000000000u;
  return static_cast<std::uint32_t>(counts / Counts_Per_Tick);
}

}  // namespace pc
