/*
 * Switches the terminal between raw and saved settings, asks its size and reads or drops its
 * input, through one descriptor for each direction.
 */
#include "frontend/core/tty/tty.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "frontend/core/loop/host_clock.h"

namespace frontend::core {

bool Tty::Is_Terminal() const {
  return ::isatty(in_) == 1 && ::isatty(out_) == 1;
}

bool Tty::Enter_Raw() {
  // Saved on the first call only: a later one may find the terminal already raw.
  if (!saved_valid_) {
    if (::tcgetattr(in_, &saved_) != 0) return false;
    saved_valid_ = true;
  }
  termios raw = saved_;
  cfmakeraw(&raw);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return ::tcsetattr(in_, TCSANOW, &raw) == 0;
}

void Tty::Restore_Settings() {
  if (saved_valid_) ::tcsetattr(in_, TCSAFLUSH, &saved_);
}

std::optional<TerminalSize> Tty::Size() const {
  winsize ws{};
  // A size of zero counts as unknown, and the input's terminal is asked before giving up.
  if (::ioctl(out_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) {
    if (::ioctl(in_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return std::nullopt;
  }
  return TerminalSize{ws.ws_col, ws.ws_row};
}

long Tty::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(in_, buffer, size);
    // A signal that came before any byte is no error: the read starts over.
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

void Tty::Discard_Input() {
  ::tcflush(in_, TCIFLUSH);
}

}  // namespace frontend::core
