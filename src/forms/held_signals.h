// Signals held back for a few system calls that must not be cut short: while an object of this
// kind lives, every signal that can arrive from outside waits, and it is delivered (its handler
// run, or the process ended) when the object goes. The faults a thread causes itself (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT) are never held.
//
// It holds them for the calling thread; the program's helper threads and the libraries' take no
// signal from outside (only the faults they cause themselves), so the process's signals are
// always the calling thread's to hold.
#pragma once

#include <signal.h>

namespace forms {

class HeldSignals {
 public:
  HeldSignals();
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

  // Every signal that can arrive from outside: the set to hold.
  static sigset_t From_Outside();

 private:
  sigset_t saved_;
};

}  // namespace forms
