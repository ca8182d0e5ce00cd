// Signals while the terminal is in the program's hands. Every signal that would end the process
// (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGALRM, ..., the real-time signals) and the
// crashes (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS) put the terminal back at
// once, from the handler, with bytes and terminal settings prepared beforehand, and then take
// their default action. SIGWINCH, SIGTSTP and SIGCONT are noted for the main loop, which wakes up
// through a pipe.
#pragma once

#include <termios.h>

#include <initializer_list>
#include <string_view>
#include <vector>

namespace frontend::core::signals {

// Installs the handlers; `restore` is written to `fd` and `settings` set on it on the way out.
// The ending signals in `left_alone` are another part's to handle, and keep their handlers.
void Install(int fd, const termios& settings, std::string_view restore,
             std::initializer_list<int> left_alone = {});
// Whether the terminal needs restoring on the way out (false while it is suspended or done).
void Arm(bool armed);
// Puts the default handlers back.
void Uninstall();

// Readable when a noted signal arrived.
int Wake_Fd();
// The noted signals since the last call, in order of arrival.
std::vector<int> Take_Noted();

// Stops the process as SIGTSTP would; returns when it is continued.
void Stop_Self();
// Ends the process as this signal's default action would.
[[noreturn]] void Die_By(int signal_number);

}  // namespace frontend::core::signals
