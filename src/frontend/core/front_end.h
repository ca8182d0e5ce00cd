// What main runs the program through, whichever way the PC is presented: a terminal, a desktop
// window or a caller on a board. main picks one from the options and takes it through the same
// four steps; each front-end decides what they mean for it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/program_end.h"

namespace frontend::core {

// How a run ended, for its user to read: a line for each file saved, the program's last words.
struct ClosingLines {
  std::vector<std::string> saved;  // UTF-8
  std::string message;             // none when empty
  int exit_code = 0;
};

// Who a front-end serves, where it knows: a board's caller, as the drop file names them.
struct Caller {
  long user_record = 0;  // 0: the board gave none
  std::string alias;
};

class FrontEnd {
 public:
  // The program itself, run on a PC to its end.
  using Program = std::function<pc::ProgramEnd(pc::Machine& machine)>;

  virtual ~FrontEnd() = default;
  // Gets ready to show the PC. An exit code instead when the program cannot run here (having
  // said why, where its user reads it).
  virtual std::optional<int> Start() = 0;
  // Runs `program` on a PC this front-end presents.
  virtual pc::ProgramEnd Run(const Program& program) = 0;
  // Shows the last picture and gives back what the front-end took over.
  virtual void Finish() = 0;
  // Says the closing lines where the user reads them; the exit code to end with.
  virtual int Close(const ClosingLines& lines) = 0;
  // Once started: the one it serves, if it knows.
  virtual std::optional<Caller> Served() const { return std::nullopt; }
};

}  // namespace frontend::core
