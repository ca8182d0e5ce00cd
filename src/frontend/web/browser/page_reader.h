// The page's text copy of what matters on the screen now, for a screen reader (page.js puts it
// in an aria-live element): the main menu's highlighted topic; a form's current field with its
// label, its text and its help line; the lines of the pop-up window on top (a box's text, the
// viewer's visible lines).
#pragma once

#include <string>

#include "pc/video.h"
#include "shell/program.h"

namespace frontend::web {

std::string What_Matters(const shell::Program& program, const pc::Video& video);

// Tells the page what matters whenever it changed.
class PageReader {
 public:
  void Update(const shell::Program& program, const pc::Video& video);

 private:
  std::string said_;
};

}  // namespace frontend::web
