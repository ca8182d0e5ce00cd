// The program in the terminal it was started from: the terminal's type and the locale choose
// how the page is shown, unless the options say.
#pragma once

#include <memory>
#include <optional>

#include "frontend/core/ansi/presentation.h"
#include "frontend/core/front_end.h"
#include "frontend/core/module/module_sound.h"
#include "frontend/terminal/terminal_host.h"
#include "pc/machine.h"

namespace frontend::terminal {

class TerminalFrontEnd : public core::FrontEnd {
 public:
  TerminalFrontEnd(core::CharsetChoice charset, core::ColourChoice colours, bool quiet);

  std::optional<int> Start() override;
  pc::ProgramEnd Run(const Program& program) override;
  void Finish() override;
  // On standard output, below the last picture; a window module that could not be loaded for
  // the sound device on standard error.
  int Close(const core::ClosingLines& lines) override;

 private:
  bool quiet_;
  std::shared_ptr<core::ModuleTrouble> sound_trouble_ = std::make_shared<core::ModuleTrouble>();
  TerminalHost host_;
  std::optional<pc::Machine> machine_;
};

}  // namespace frontend::terminal
