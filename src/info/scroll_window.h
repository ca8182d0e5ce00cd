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
  // Draws the bars asked for on the frame, with the sliders at Top of Total and Left of Widest.
  void Draw_Scroll_Bars(std::int32_t top, std::int32_t total, std::int32_t left,
                        std::int32_t widest);
  // Adds to a pop-up window's events: the resize key and a click on the bottom-right corner
  // resize, the zoom key and a click on the zoom mark zoom (all three become 602), and clicks on
  // the scroll bars become 610..615.
  void Window_Event(InputEvent& event, int& column, int& row) override;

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
  bool Waits_For_Release_After_Close() const override { return false; }

 private:
  void Keyboard_Resize();
  void Mouse_Resize();
  void Resize_To(int x2, int y2);
  void Zoom();
  bool Scroll_Bar_Click(InputEvent& event, int& column, int& row) const;
};

}  // namespace info
