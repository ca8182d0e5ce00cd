// Finds out which characters a terminal really repeats for REP (CSI n b): it prints an ASCII
// character and then a non-ASCII one, each followed by REP and a cursor position request
// (CSI 6n); where the cursor went tells whether the character was printed twice. The answers
// come in with the keys, so anything else read meanwhile is kept for the key decoder.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "frontend/core/ansi/presentation.h"

namespace frontend::terminal {

class RepeatProbe {
 public:
  explicit RepeatProbe(core::Charset charset) : charset_(charset) {}

  // The bytes to write, on a screen with autowrap off; they leave characters at the top left.
  std::string Query() const;
  // Takes bytes read from the terminal. True once both answers are in.
  bool Take(std::string_view bytes);
  bool Done() const { return answers_ == 2; }
  // What the answers showed; None until both came.
  core::Repeat Result() const;
  // The bytes read that were not answers, in order, with any unfinished answer at the end.
  std::string Other_Input() const { return other_ + pending_; }
  // The bytes read that were not answers, up to any unfinished answer, taken away.
  std::string Take_Other_Input() { return std::exchange(other_, {}); }

 private:
  core::Charset charset_;
  std::string pending_;  // an answer cut off at the end of a read
  std::string other_;
  int answers_ = 0;
  int columns_[2] = {0, 0};
};

}  // namespace frontend::terminal
