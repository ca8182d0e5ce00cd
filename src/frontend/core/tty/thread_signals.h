// Threads of the program's own or of a library (the sound system's, the window system's) take no
// signal meant for the process: it always reaches the main thread, which can hold it back while
// it saves a file and restores the terminal when it ends the program. The faults stay open in
// every thread (see HeldSignals).
#pragma once

#include "host/held_signals.h"

namespace frontend::core {

// While it lives, the calling thread, and every thread it starts, takes no signal but the faults.
using EndingSignalsBlocked = host::HeldSignals;

}  // namespace frontend::core
