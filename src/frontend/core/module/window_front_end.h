// The program in a desktop window, from the window module loaded for it.
#pragma once

#include <memory>
#include <optional>

#include "frontend/core/front_end.h"
#include "frontend/core/module/module_window.h"
#include "frontend/core/module/window_module.h"
#include "pc/machine.h"

namespace frontend::core {

class WindowFrontEnd : public FrontEnd {
 public:
  explicit WindowFrontEnd(const WindowOptions& options) : options_(options) {}

  // Exit code 2 when there is no display to show a window on or the build has no window
  // module, 1 when the window cannot be opened.
  std::optional<int> Start() override;
  pc::ProgramEnd Run(const Program& program) override;
  void Finish() override;
  // On standard output, while the last picture stays in the window until it is dismissed.
  int Close(const ClosingLines& lines) override;

 private:
  WindowOptions options_;
  std::unique_ptr<ModuleWindow> session_;
  std::optional<pc::Machine> machine_;
};

}  // namespace frontend::core
