// Starts the program on the PC stand-in, presented in the terminal.
#include "frontend/terminal/terminal_host.h"
#include "pc/machine.h"
#include "pc/program_end.h"
#include "shell/program.h"

int main() {
  frontend::terminal::TerminalHost host;
  pc::Machine machine(host);
  int exit_code = 0;
  try {
    shell::Program program(machine);
    program.Run();
  } catch (const pc::ProgramEnd& end) {
    exit_code = end.exit_code;
  }
  host.Finish(machine);
  return exit_code;
}
