// The terminal front-end alone, for the tmux key test: writes every key word the PC's BIOS gets,
// with the shift flags held, one line each to the file named as its argument, until Alt-X.
#include <cstdio>
#include <fstream>
#include <string>

#include "frontend/terminal/terminal_host.h"
#include "frontend/terminal/terminal_profile.h"
#include "pc/machine.h"
#include "pc/pc_keys.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vkc_key_echo FILE\n");
    return 2;
  }
  namespace core = frontend::core;
  namespace terminal = frontend::terminal;
  terminal::TerminalHost host(terminal::Choose_Presentation(
      {"screen", "", true}, core::CharsetChoice::Utf8, core::ColourChoice::Sixteen));
  std::string error;
  if (!host.Start(error)) {
    std::fprintf(stderr, "vkc_key_echo: %s\n", error.c_str());
    return 1;
  }
  pc::Machine machine(host);
  std::ofstream out(argv[1]);
  for (bool done = false; !done;) {
    machine.Wait_For_Input();
    while (auto word = machine.keyboard().Read_Enhanced()) {
      char line[32];
      std::snprintf(line, sizeof line, "%02X %02X %02X\n", word->scan, word->character,
                    machine.keyboard().Shift_Flags());
      out << line << std::flush;
      done = done || *word == pc::keys::Alt('x');
    }
  }
  host.Finish(machine);
  return 0;
}
