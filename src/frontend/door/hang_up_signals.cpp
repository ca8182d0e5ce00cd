#include "frontend/door/hang_up_signals.h"

#include <csignal>
#include <initializer_list>

namespace frontend::door::hang_up_signals {

namespace {

// A signal handler can reach nothing but globals; these hold only what the handler and the
// waits share.
volatile std::sig_atomic_t requested = 0;
bool installed = false;
sigset_t wait_mask;

void On_Hang_Up(int) {
  requested = 1;
}

}  // namespace

void Install() {
  struct sigaction sa {};
  sa.sa_handler = On_Hang_Up;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGHUP, SIGTERM}) ::sigaction(sig, &sa, nullptr);
  sigset_t held;
  sigemptyset(&held);
  sigaddset(&held, SIGHUP);
  sigaddset(&held, SIGTERM);
  ::sigprocmask(SIG_BLOCK, &held, &wait_mask);
  sigdelset(&wait_mask, SIGHUP);
  sigdelset(&wait_mask, SIGTERM);
  installed = true;
}

const sigset_t* Wait_Mask() {
  return installed ? &wait_mask : nullptr;
}

bool Requested() {
  return requested != 0;
}

}  // namespace frontend::door::hang_up_signals
