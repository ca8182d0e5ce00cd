// Threads of the program's own or of a library (the sound system's, the window system's) take no
// signal meant for the process: it always reaches the main thread, which can hold it back while
// it saves a file and restores the terminal when it ends the program. A fault (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS) stays open in every thread: the kernel delivers it to
// the thread that caused it, and blocked it would end the process without the handler that puts
// the terminal back.
#pragma once

#include <signal.h>

namespace frontend::core {

// While it lives, the calling thread, and every thread it starts, takes no signal but the faults.
class EndingSignalsBlocked {
 public:
  EndingSignalsBlocked();
  ~EndingSignalsBlocked();
  EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
  EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

 private:
  sigset_t saved_;
};

// The signals a thread must never block: the faults it may cause itself.
sigset_t Fault_Signals();

}  // namespace frontend::core
