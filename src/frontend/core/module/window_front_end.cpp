#include "frontend/core/module/window_front_end.h"

#include <cstdio>
#include <string>

namespace frontend::core {

std::optional<int> WindowFrontEnd::Start() {
  // Without a display the window libraries look for other ways to show a window, say what
  // they miss on the way, and may find one that shows nothing anywhere.
  if (const std::string problem = Display_Problem(); !problem.empty()) {
    std::fprintf(stderr, "vkcappgen: %s\n", problem.c_str());
    return 2;
  }
  std::string error;
  bool missing = false;
  const VkcWindowModule* module = Load_Window_Module(error, missing);
  if (!module) {
    std::fprintf(stderr, "vkcappgen: %s\n", error.c_str());
    return missing ? 2 : 1;
  }
  session_ = std::make_unique<ModuleWindow>(*module, options_);
  if (!session_->Start(error)) {
    std::fprintf(stderr, "vkcappgen: %s\n", error.c_str());
    return 1;
  }
  return std::nullopt;
}

pc::ProgramEnd WindowFrontEnd::Run(const Program& program) {
  machine_.emplace(*session_);
  machine_->mouse().Install(2);
  return program(*machine_);
}

void WindowFrontEnd::Finish() {
  if (machine_) session_->Finish(*machine_);
}

int WindowFrontEnd::Close(const ClosingLines& lines) {
  for (const std::string& line : lines.saved) std::printf("%s\n", line.c_str());
  if (session_->Display_Lost()) {
    std::fputs("vkcappgen: the window's display went away\n", stderr);
    return 1;
  }
  if (machine_) session_->Keep_Until_Dismissed(*machine_);
  if (!lines.message.empty()) std::printf("%s\n", lines.message.c_str());
  return lines.exit_code;
}

}  // namespace frontend::core
