#include "info/scroll_window.h"

namespace info {

void ScrollWindow::Draw_Window() {
  if (Style < 1 || Style > 5) Style = 1;
  PopupWindow::Draw_Window();
}

void ScrollWindow::Draw_Extra_Icons() {
  if (!Resizable) return;
  Put(X2 - 4, Y1, '[', BorderColour);
  Put(X2 - 3, Y1, Zoomed ? Unzoom_Mark : Zoom_Mark, IconColour);
  Put(X2 - 2, Y1, ']', BorderColour);
}

}  // namespace info
