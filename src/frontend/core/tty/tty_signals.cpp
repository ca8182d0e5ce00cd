#include "frontend/core/tty/tty_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace frontend::core::signals {

namespace {

// A signal handler can reach nothing but globals; these are the only ones, and hold only what
// the handlers need.
struct HandlerState {
  int fd = -1;
  termios settings{};
  std::array<char, 512> restore{};
  std::size_t restore_length = 0;
  volatile std::sig_atomic_t armed = 0;
  int wake_read = -1;
  int wake_write = -1;
  sigset_t left_alone{};  // ending signals another part of the program handles
};
HandlerState state;

// Every signal whose default action ends the process, besides the crashes below and the
// real-time signals (SIGKILL cannot be caught; SIGPIPE is ignored, see Install, and so is
// SIGXFSZ, from the start, so that a save over a file-size limit fails instead of ending it).
constexpr std::array Ending = {
    SIGTERM,   SIGHUP,    SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2,
    SIGALRM,   SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
constexpr std::array Crashes = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr std::array Noted = {SIGWINCH, SIGTSTP, SIGCONT};

template <typename Action>
void For_Each_Ending(Action action) {
  for (int sig : Ending)
    if (!sigismember(&state.left_alone, sig)) action(sig);
  // The real-time signals end the process too; SIGRTMIN already leaves out the C library's own.
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) action(sig);
}

void Restore_Now() {
  if (!state.armed) return;
  state.armed = 0;
  std::size_t done = 0;
  while (done < state.restore_length) {
    const ssize_t n = ::write(state.fd, state.restore.data() + done, state.restore_length - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::tcsetattr(state.fd, TCSAFLUSH, &state.settings);
}

void On_Ending(int sig) {
  const int saved_errno = errno;
  Restore_Now();
  ::signal(sig, SIG_DFL);
  ::raise(sig);  // delivered when this handler returns
  errno = saved_errno;
}

void On_Crash(int sig) {
  Restore_Now();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void On_Noted(int sig) {
  const int saved_errno = errno;
  const auto byte = static_cast<unsigned char>(sig);
  [[maybe_unused]] const ssize_t n = ::write(state.wake_write, &byte, 1);
  errno = saved_errno;
}

void Handle(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  ::sigaction(sig, &sa, nullptr);
}

}  // namespace

void Install(int fd, const termios& settings, std::string_view restore,
             std::initializer_list<int> left_alone) {
  sigemptyset(&state.left_alone);
  for (int sig : left_alone) sigaddset(&state.left_alone, sig);
  state.fd = fd;
  state.settings = settings;
  state.restore_length = std::min(restore.size(), state.restore.size());
  std::memcpy(state.restore.data(), restore.data(), state.restore_length);
  if (state.wake_read < 0) {
    int fds[2];
    if (::pipe(fds) == 0) {
      for (int f : fds) {
        ::fcntl(f, F_SETFL, ::fcntl(f, F_GETFL) | O_NONBLOCK);
        ::fcntl(f, F_SETFD, FD_CLOEXEC);
      }
      state.wake_read = fds[0];
      state.wake_write = fds[1];
    }
  }
  For_Each_Ending([](int sig) { Handle(sig, On_Ending, 0); });
  for (int sig : Crashes) Handle(sig, On_Crash, SA_RESETHAND | SA_NODEFER);
  for (int sig : Noted) Handle(sig, On_Noted, SA_RESTART);
  ::signal(SIGPIPE, SIG_IGN);  // a closed terminal shows up as a failed write instead
}

void Arm(bool armed) {
  state.armed = armed ? 1 : 0;
}

void Uninstall() {
  For_Each_Ending([](int sig) { ::signal(sig, SIG_DFL); });
  for (int sig : Crashes) ::signal(sig, SIG_DFL);
  for (int sig : Noted) ::signal(sig, SIG_DFL);
  state.armed = 0;
}

int Wake_Fd() {
  return state.wake_read;
}

std::vector<int> Take_Noted() {
  std::vector<int> noted;
  unsigned char buffer[64];
  for (;;) {
    const ssize_t n = ::read(state.wake_read, buffer, sizeof buffer);
    if (n <= 0) break;
    noted.insert(noted.end(), buffer, buffer + n);
  }
  return noted;
}

void Stop_Self() {
  ::signal(SIGTSTP, SIG_DFL);
  ::raise(SIGTSTP);
  Handle(SIGTSTP, On_Noted, SA_RESTART);
}

void Die_By(int signal_number) {
  Restore_Now();
  ::signal(signal_number, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal_number);
  std::abort();  // not reached: the default action of every signal used here ends the process
}

}  // namespace frontend::core::signals
