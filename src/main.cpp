// Starts the program on the PC stand-in, presented in the terminal.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/terminal/options.h"
#include "frontend/terminal/presentation.h"
#include "frontend/terminal/terminal_host.h"
#include "pc/machine.h"
#include "pc/program_end.h"
#include "shell/program.h"

namespace {

std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

int main(int argc, char** argv) {
  namespace term = frontend::terminal;
  const term::ParsedCommandLine command = term::Parse_Command_Line({argv, argv + argc});
  if (!command.run) {
    std::fputs(command.out.c_str(), stdout);
    std::fputs(command.err.c_str(), stderr);
    return command.exit_code;
  }
  const term::Environment env{Env("TERM"), Env("COLORTERM"),
                              term::Locale_Is_Utf8(Env("LC_ALL"), Env("LC_CTYPE"), Env("LANG"))};
  term::TerminalHost host(
      term::Choose_Presentation(env, command.options.charset, command.options.colours));
  std::string error;
  if (!host.Start(error)) {
    std::fprintf(stderr, "vkcappgen: %s\n", error.c_str());
    return 1;
  }
  pc::Machine machine(host);
  if (command.options.free_memory_bytes)
    machine.heap().Set_Free(*command.options.free_memory_bytes);
  if (host.Reports_Mouse()) machine.mouse().Install(2);
  int exit_code = 0;
  std::string message;
  try {
    shell::Program program(machine);
    program.Run();
  } catch (pc::ProgramEnd& end) {
    exit_code = end.exit_code;
    message = std::move(end.message);
  }
  host.Finish(machine);
  if (!message.empty()) std::printf("%s\n", message.c_str());
  return exit_code;
}
