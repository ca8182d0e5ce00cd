/*
 * Toggles the speaker's data bit between counting loops whose length moves one count per step,
 * which makes the pitch glide.
 */
#include "shell/speaker_sweep.h"

namespace shell {

void Speaker_Sweep(pc::Machine& machine, std::int16_t from, std::int16_t to, std::int16_t cycles) {
  std::uint8_t v = machine.In(pc::Machine::Speaker_Port);
  // An even count leaves the data bit as it was read: 2 cycles flip it four times.
  const int toggles = 2 * cycles;  // every toggle is half a period
  const int step = from > to ? -1 : 1;
  for (int p = from; p != to; p += step) {
    for (int i = 0; i < toggles; ++i) {
      v ^= pc::Speaker::Data_Bit;
      machine.Out(pc::Machine::Speaker_Port, v);
      machine.Count_Loop(p);
    }
  }
}

}  // namespace shell
