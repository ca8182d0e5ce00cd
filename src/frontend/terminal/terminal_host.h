// The PC in a real terminal: raw mode, the alternate screen, the page drawn in CP437 glyphs as
// UTF-8 in the 16 colours, keys turned into BIOS keyboard words.
#pragma once

#include <string>

#include "pc/host.h"
#include "pc/machine.h"

namespace frontend::terminal {

class TerminalHost : public pc::Host {
 public:
  TerminalHost();
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  void Wait(pc::Machine& machine, std::optional<pc::Duration> deadline, bool for_input) override;
  // Leaves the last picture on the normal screen and restores the terminal.
  void Finish(const pc::Machine& machine);

 private:
  void Present(const pc::Machine& machine);
  void Read_Input(pc::Machine& machine);
  void Write(const std::string& bytes);

  bool active_ = false;
  std::uint64_t shown_generation_ = ~0ull;
  std::string pending_;
};

}  // namespace frontend::terminal
