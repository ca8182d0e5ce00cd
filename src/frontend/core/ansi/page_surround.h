// The screen a page is drawn on: cleared, and where the terminal is larger than the page, the area
// around it black, as a PC's monitor shows nothing but black around its text. The page's own cells
// are left to the renderer.
#pragma once

#include <string>

#include "frontend/core/ansi/presentation.h"
#include "frontend/core/ansi/renderer.h"

namespace frontend::core {

// The bytes that clear the terminal for a page at `layout`, leaving the pen unknown.
std::string Render_Surround(const Layout& layout, const Presentation& presentation);

}  // namespace frontend::core
