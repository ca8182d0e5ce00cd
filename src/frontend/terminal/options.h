// The command line. With no option the program runs as it is; the options only choose how the
// PC is shown in the terminal.
#pragma once

#include <string>
#include <vector>

#include "frontend/terminal/presentation.h"

namespace frontend::terminal {

struct Options {
  CharsetChoice charset = CharsetChoice::Automatic;
  ColourChoice colours = ColourChoice::Automatic;
};

struct ParsedCommandLine {
  Options options;
  bool run = true;    // false: print `out` or `err` and end with `exit_code`
  int exit_code = 0;  // 0 after --help and --version, 2 after a bad command line
  std::string out;
  std::string err;
};

ParsedCommandLine Parse_Command_Line(const std::vector<std::string>& args);

}  // namespace frontend::terminal
