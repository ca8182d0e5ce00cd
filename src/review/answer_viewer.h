// One application file in the viewer's window: each answer beside its field's label, browsed
// with the viewer's keys and scroll bars until Esc, F10, the close icon or Alt-X.
#pragma once

#include <string>
#include <vector>

#include "info/input_events.h"
#include "info/popup_window.h"
#include "info/scroll_window.h"
#include "info/text_scroll.h"
#include "review/application_folder.h"

namespace review {

// Alt-X as an input event: ends the review from any of its screens.
inline constexpr info::InputEvent Alt_X_Event = info::event::Extended + 0x2D;

class AnswerViewer {
 public:
  AnswerViewer(info::WindowServices& services, const Application& app);

  // Draws the window and browses; returns the event that ended it. The window is gone then.
  info::InputEvent Run();

  info::ScrollWindow Window;
  info::TextScroll At;

 private:
  void Take_Size();
  void Paint_Rows();

  info::WindowServices& services_;
  std::vector<std::string> lines_;
};

}  // namespace review
