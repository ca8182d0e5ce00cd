// The board's way of saying the caller is gone: SIGHUP when the line drops, SIGTERM when the
// sysop or the board shuts the node down. Both end the door as a hang-up does (exit code 0,
// nothing half written) instead of killing it. They are held back while the program works and
// let through only while the door waits, so a save in progress always completes first.
#pragma once

#include <signal.h>

namespace frontend::door::hang_up_signals {

// Takes over SIGHUP and SIGTERM and holds them back from now on.
void Install();
// The signal mask to wait with (ppoll): the one found at Install, with the two let through;
// none (the present mask) until then.
const sigset_t* Wait_Mask();
// Whether one of them has arrived.
bool Requested();

}  // namespace frontend::door::hang_up_signals
