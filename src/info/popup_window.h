// Pop-up windows: a framed area with a title, a close icon and a drop shadow, drawn over
// whatever is on the screen and taken away again cell for cell. A window can be moved by key or
// mouse within its move area. The fields are the window's record; set them, then draw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "info/input_events.h"
#include "info/window_colours.h"
#include "screen/console.h"
#include "screen/text_screen.h"

namespace pc {
class Machine;
}

namespace info {

// What every window draws with and reads from; the program owns one and hands it to each window.
struct WindowServices {
  pc::Machine& machine;
  screen::TextScreen& screen;
  screen::Console& console;
  InputReader& input;
};

struct Corners {
  std::uint8_t X1, Y1, X2, Y2;
  bool operator==(const Corners&) const = default;
};

// Printed after the terminal is restored, in front of the message of a fatal window error.
inline constexpr std::string_view Window_Error_Prefix = "Pop-up window error: ";
inline constexpr std::size_t Max_Title_Length = 255;

class PopupWindow {
 public:
  // The corners and look of a new window.
  static constexpr Corners Default_Corners{10, 5, 70, 20};

  explicit PopupWindow(WindowServices& services);
  // Removes the window first if RemoveOnFree and it is drawn; the saved area is released.
  virtual ~PopupWindow();
  PopupWindow(const PopupWindow&) = delete;
  PopupWindow& operator=(const PopupWindow&) = delete;

  // Ends the program with "Invalid window dimensions" unless x2 >= x1 + 2, y2 >= y1 + 2, x2 is
  // on the screen and y2 on its last row or above.
  void Set_Window_Size(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
                       std::uint8_t style);
  void Set_Window_Title(std::string_view text);
  void Set_Move_Area(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2);

  // Saves the area under the window and its shadow, then draws shadow, frame, title and icons;
  // the interior becomes the console's output area. Without memory for the saved area the
  // program ends with "Not enough memory to create window".
  virtual void Draw_Window();
  // Puts the saved area back byte for byte and restores the cursor, the output area and the
  // pointer. Does nothing when the window is not drawn.
  void Remove_Window();
  bool Drawn() const { return drawn_; }

  // Called by the owner with every event before it acts on it; Column and Row are the event's
  // screen cell. The move key moves the window by keyboard; a click on the close mark removes
  // the window and becomes 600; a click elsewhere on the top line drags it and becomes 601.
  virtual void Window_Event(InputEvent& event, int& column, int& row);
  std::size_t Saved_Bytes() const { return saved_.size(); }

  // The screen's last row.
  static int Screen_Rows();

  // The record. Corners include the frame.
  std::uint8_t X1, Y1, X2, Y2;
  std::uint8_t SaveX1 = 0, SaveY1 = 0, SaveX2 = 0, SaveY2 = 0;
  bool CloseIcon = true;
  std::string Title;
  std::uint8_t BorderColour, TitleColour, BodyColour, IconColour;
  std::uint8_t Style = 1;
  bool RemoveOnFree = true;
  bool PointerWasVisible = false;
  bool FillInterior = true;
  bool UseInteriorArea = true;
  Corners MoveArea;
  InputEvent MoveKey = event::Ctrl_F5;
  bool Movable = true;

 protected:
  // What the two kinds do differently.
  virtual void Draw_Extra_Icons() {}
  virtual bool Cursor_To_Interior() const { return true; }
  virtual bool Waits_For_Release_After_Close() const { return true; }

  // A move or resize needs room for a picture of the screen and of the window; without it the
  // speaker sounds two tones and nothing moves.
  bool Memory_For_Move();
  void Keyboard_Move();
  void Mouse_Move(int column, int row);
  // Whether the top-left corner can go to (x1, y1) with the window inside the move area.
  bool Fits_At(int x1, int y1) const;
  bool Is_Close_Click(InputEvent event, int column, int row) const;
  bool Is_Top_Line(int column, int row) const { return row == Y1 && column >= X1 && column <= X2; }

  void Put(int x, int y, std::uint8_t ch, std::uint8_t attr) {
    services_.screen.Put_Cell(x, y, ch, attr);
  }
  // Sets the saved area's corners for the window where it is now.
  void Compute_Save_Area();
  void Draw_Shadow();
  void Draw_Frame_And_Title();
  [[noreturn]] static void Fail(std::string_view message);

  WindowServices& services_;
  screen::AreaBuffer saved_;
  bool drawn_ = false;
  // What Draw_Window found, for Remove_Window.
  std::uint8_t cursor_col_ = 0, cursor_row_ = 0, cursor_start_ = 0, cursor_end_ = 0;
  screen::OutputArea output_area_;
  bool output_area_set_ = false;

 private:
  class Move;
};

}  // namespace info
