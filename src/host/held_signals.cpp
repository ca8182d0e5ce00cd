/*
 * The constructor blocks the outside signals and then unblocks the faults; the destructor puts
 * back the thread's earlier mask from saved_, so nested objects must end in reverse order.
 */
#include "host/held_signals.h"

#include <pthread.h>

#include <initializer_list>

namespace host {

sigset_t HeldSignals::Faults() {
  sigset_t faults;
  sigemptyset(&faults);
  // abort() lets SIGABRT through in any case.
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT})
    sigaddset(&faults, sig);
  return faults;
}

sigset_t HeldSignals::From_Outside() {
  sigset_t set;
  sigfillset(&set);
  const sigset_t faults = Faults();
  for (int sig = 1; sig < NSIG; ++sig)
    if (sigismember(&faults, sig) == 1) sigdelset(&set, sig);
  return set;
}

HeldSignals::HeldSignals() {
  const sigset_t hold = From_Outside();
  ::pthread_sigmask(SIG_BLOCK, &hold, &saved_);
  // SIG_BLOCK only adds to the mask, so faults blocked beforehand need this second call.
  const sigset_t faults = Faults();
  ::pthread_sigmask(SIG_UNBLOCK, &faults, nullptr);
}

HeldSignals::~HeldSignals() {
  ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

}  // namespace host
