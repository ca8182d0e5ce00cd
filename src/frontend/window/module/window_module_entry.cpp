// The entry point of the run-time window module: its table of plain C functions, the only name
// it shows the program.
#include "frontend/window/sdl_module.h"

extern "C" __attribute__((visibility("default"))) const VkcWindowModule* vkc_window_module() {
  return &frontend::window::Sdl_Window_Module();
}
