#include "frontend/core/tty/thread_signals.h"

#include <pthread.h>

#include <initializer_list>

namespace frontend::core {

sigset_t Fault_Signals() {
  sigset_t faults;
  sigemptyset(&faults);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS})
    sigaddset(&faults, sig);
  return faults;
}

EndingSignalsBlocked::EndingSignalsBlocked() {
  sigset_t blocked;
  sigfillset(&blocked);
  const sigset_t faults = Fault_Signals();
  for (int sig = 1; sig < NSIG; ++sig)
    if (sigismember(&faults, sig) == 1) sigdelset(&blocked, sig);
  ::pthread_sigmask(SIG_BLOCK, &blocked, &saved_);
  // Faults blocked by whoever started this thread are opened too, for the same reason.
  ::pthread_sigmask(SIG_UNBLOCK, &faults, nullptr);
}

EndingSignalsBlocked::~EndingSignalsBlocked() {
  ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

}  // namespace frontend::core
