// The open form's answers kept in the browser's storage as they are typed, so that a tab closed
// or reloaded mid-form loses nothing: the page is told them whenever they change, and told to
// forget them when the form ends (F10 saved them, Esc threw them away). Answers the applicant
// chose to have back after a reload are typed into the same form again, as keys.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frontend/core/loop/host_events.h"
#include "pc/video.h"
#include "shell/program.h"

namespace frontend::web {

class PageAnswers {
 public:
  // `kept`: what the page kept before (Kept_Answers), to type back; empty for none.
  explicit PageAnswers(const std::string& kept);

  // At each wait for input; the keys to add to the input, if any.
  std::vector<core::KeyEvent> Turn(const shell::Program& program, const pc::Video& video);

 private:
  // Typing kept answers back: first the topic is chosen on the menu, then the form filled.
  enum class Refill { None, Choose, Fill };
  Refill refill_ = Refill::None;
  int pick_ = 0;
  std::vector<std::string> answers_;  // code page 437
  std::string told_;                  // what the page keeps now
  bool in_form_ = false;
};

}  // namespace frontend::web
