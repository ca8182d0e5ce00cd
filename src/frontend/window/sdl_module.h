// The window and the sound device behind the plain C interface the program loads them by.
#pragma once

#include "frontend/core/module/window_module_abi.h"

namespace frontend::window {

// The module's table of functions; the tests use it in their own process.
const VkcWindowModule& Sdl_Window_Module();

}  // namespace frontend::window
