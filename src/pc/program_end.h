// Ending the program: a DOS program's "terminate with return code". Thrown, caught only in main()
// and in the test support, so every way out unwinds and the front-end restores the terminal.
#pragma once

#include <string>

namespace pc {

struct ProgramEnd {
  int exit_code;
  // A line for standard output, written after the terminal is restored; empty for none.
  std::string message = {};
};

[[noreturn]] inline void End_Program(int exit_code, std::string message = {}) {
  throw ProgramEnd{exit_code, std::move(message)};
}

}  // namespace pc
