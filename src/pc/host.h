// What a front-end does for the PC: present it and let time pass. The system never talks to the
// host itself; every wait goes through here, so a waiting program blocks instead of spinning.
#pragma once

#include <optional>

#include "pc/clock.h"

namespace pc {

class Machine;

class Host {
 public:
  virtual ~Host() = default;

  // Show the machine's current state, then block until input arrives (keyboard buffer or mouse
  // state changed) or `deadline` passes, and move the machine's clock to the present.
  // `for_input` is false for pure delays, where input may be queued but nobody is reading it.
  virtual void Wait(Machine& machine, std::optional<Duration> deadline, bool for_input) = 0;

  // Called now and then while the program works a long time without waiting (reading a long
  // file): the host sees to what cannot wait until the work is done (the signals that end the
  // program, a hang-up, a closed window), which may end the program. Input that comes meanwhile
  // stays queued, and nothing is shown. Cheap when called again soon.
  virtual void Keep_Answering(Machine& machine) { (void)machine; }
};

}  // namespace pc
