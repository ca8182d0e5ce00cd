// The terminal device itself: its settings (raw while the program runs, as they were after),
// its size, and reading bytes (they are written through the output queue).
#pragma once

#include <termios.h>

#include <cstddef>
#include <optional>

namespace frontend::core {

struct TerminalSize {
  int columns = 0;
  int rows = 0;
};

class Tty {
 public:
  Tty(int in_fd, int out_fd) : in_(in_fd), out_(out_fd) {}

  int In() const { return in_; }
  int Out() const { return out_; }
  bool Is_Terminal() const;

  // Saves the current settings (once) and switches to raw input and output: no echo, no line
  // editing, no signals from keys, no output processing.
  bool Enter_Raw();
  // Back to the saved settings; input not yet read is discarded.
  void Restore_Settings();
  const termios& Saved_Settings() const { return saved_; }

  std::optional<TerminalSize> Size() const;

  // Reads what is there without waiting; -1 on error, 0 at end of input.
  long Read(char* buffer, std::size_t size);
  // Throws away input not yet read.
  void Discard_Input();

 private:
  int in_;
  int out_;
  bool saved_valid_ = false;
  termios saved_{};
};

}  // namespace frontend::core
