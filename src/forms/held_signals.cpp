#include "forms/held_signals.h"

#include <pthread.h>

#include <initializer_list>

namespace forms {

sigset_t HeldSignals::From_Outside() {
  sigset_t set;
  sigfillset(&set);
  // A fault held back would end the process without its handler; abort() lets SIGABRT through
  // in any case.
  for (int own : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT}) sigdelset(&set, own);
  return set;
}

HeldSignals::HeldSignals() {
  const sigset_t hold = From_Outside();
  ::pthread_sigmask(SIG_BLOCK, &hold, &saved_);
}

HeldSignals::~HeldSignals() {
  ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

}  // namespace forms
