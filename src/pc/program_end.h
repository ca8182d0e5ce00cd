// Ending the program: a DOS program's "terminate with return code". Thrown, caught only in main()
// and in the test support, so every way out unwinds and the front-end restores the terminal.
#pragma once

namespace pc {

struct ProgramEnd {
  int exit_code;
};

[[noreturn]] inline void End_Program(int exit_code) {
  throw ProgramEnd{exit_code};
}

}  // namespace pc
