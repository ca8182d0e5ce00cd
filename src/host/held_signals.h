// Signals held back while an object of this kind lives: every signal that can arrive from
// outside waits, and is delivered (its handler run, or the process ended) when the object goes.
// The faults a thread causes itself (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT)
// are never held, even where whoever started the thread held them: the kernel delivers a fault
// to the thread that caused it, and held it would end the process without the handler that puts
// the terminal back.
//
// It holds them for the calling thread and for the threads it starts meanwhile. A save holds
// them for the few calls that must not be cut short; the program's helper threads and the
// libraries' hold them for their whole life, so a signal from outside always reaches the main
// thread.
#pragma once

#include <signal.h>

namespace host {

class HeldSignals {
 public:
  HeldSignals();
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

  // Every signal that can arrive from outside: the set to hold.
  static sigset_t From_Outside();
  // The faults a thread may cause itself.
  static sigset_t Faults();

 private:
  sigset_t saved_;
};

}  // namespace host
