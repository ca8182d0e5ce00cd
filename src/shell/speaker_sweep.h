// A sweep on the PC speaker, timed by empty counting loops as the program always did: each step
// plays `cycles` square-wave periods whose half-period is a loop of p counts, p moving one count
// per step from `from` towards `to` (which is not played). Port 61h is left as it was found.
#pragma once

#include <cstdint>

#include "pc/machine.h"

namespace shell {

void Speaker_Sweep(pc::Machine& machine, std::int16_t from, std::int16_t to, std::int16_t cycles);

}  // namespace shell
