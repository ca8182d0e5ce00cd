// A pop-up window with scroll bars on its frame and a zoom icon, that can also be resized and
// zoomed to fill its move area.
#pragma once

#include "info/popup_window.h"

namespace info {

class ScrollWindow : public PopupWindow {
 public:
  explicit ScrollWindow(WindowServices& services) : PopupWindow(services) {}

  // As for any pop-up window; a style outside 1..5 becomes 1, the zoom icon is drawn when
  // Resizable, and the cursor stays where it is.
  void Draw_Window() override;

  bool VerticalBar = false;
  bool HorizontalBar = false;
  bool Zoomed = false;
  // The corners to go back to when unzoomed.
  Corners ZoomCorners = Default_Corners;
  std::uint8_t MinWidth = 10;
  std::uint8_t MinDepth = 5;
  InputEvent ResizeKey = event::Alt_F5;
  InputEvent ZoomKey = event::F5;
  bool Resizable = true;

 protected:
  void Draw_Extra_Icons() override;
  bool Cursor_To_Interior() const override { return false; }
};

}  // namespace info
