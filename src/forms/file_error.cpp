/*
 * Shows a box in the middle of the screen that says why a save failed, then gives the screen back.
 * Show_File_Error sizes the frame to the text from File_Error_Lines, saves the area and the cursor
 * before it draws, and blocks on the keyboard until the box is dismissed.
 */
#include "forms/file_error.h"

#include <algorithm>

namespace forms {

namespace {

constexpr screen::Colour Body_Fore = 15, Body_Back = 1;
constexpr std::uint8_t Single_Frame = 1;
constexpr std::string_view Button_Text = "  OK  ";
constexpr int Button_Hot_Offset = 2;  // the O
constexpr std::uint8_t Button_Attr = 0x2F, Button_Hot_Attr = 0x2E;

}  // namespace

std::vector<std::string> File_Error_Lines(std::string_view file, std::string_view reason) {
  return {
      "",
      "  The application could not be saved as " + std::string(file) + "  ",
      "  " + std::string(reason) + "  ",
      "",
      "  Every answer is still there: correct the handle or make  ",
      "  room on the disk, then press F10 again.  ",
      "",
  };
}

// Drawn by hand in the message boxes' sizes and colours, and read through the keyboard service.
void Show_File_Error(screen::TextScreen& screen, screen::KeyReader& keys, std::string_view file,
                     std::string_view reason) {
  const std::vector<std::string> lines = File_Error_Lines(file, reason);
  int width = static_cast<int>(File_Error_Title.size()) + 10;
  // The lines with the file name and the reason vary in length, so the width is measured each
  // time.
  for (const std::string& line : lines) width = std::max(width, static_cast<int>(line.size()));
  width = std::min(width, 76) + 2;
  // Seven lines make 11 rows: frame, seven of text, the button at y1 + 8, a blank row and the
  // frame.
  const int height = static_cast<int>(lines.size()) + 4;
  const int x1 = (screen::TextScreen::Columns - width) / 2, x2 = x1 + width - 1;
  const int y1 = (screen::TextScreen::Rows - height) / 2, y2 = y1 + height - 1;

  const screen::CursorState cursor = screen.Read_Cursor();
  screen::AreaBuffer under;
  // Must come before Fill_Frame, or the box itself would be saved and put back.
  screen.Save_Area(x1, y1, x2, y2, under);
  screen.Fill_Frame(x1, y1, x2, y2, Body_Fore, Body_Back, Single_Frame);
  screen.Put_Centred(x1, x2, y1, Body_Fore, Body_Back, File_Error_Title);
  for (std::size_t i = 0; i < lines.size(); ++i)
    screen.Put_Text(x1 + 1, y1 + 1 + static_cast<int>(i), Body_Fore, Body_Back, lines[i]);
  const int button_x = x1 + (width - static_cast<int>(Button_Text.size()) + 1) / 2;
  const int button_y = y1 + static_cast<int>(lines.size()) + 1;
  for (std::size_t i = 0; i < Button_Text.size(); ++i)
    screen.Put_Cell(button_x + static_cast<int>(i), button_y,
                    static_cast<std::uint8_t>(Button_Text[i]),
                    static_cast<int>(i) == Button_Hot_Offset ? Button_Hot_Attr : Button_Attr);
  // (6 - 1) / 2 = 2 puts the cursor on the O.
  screen.Move_Cursor(button_x + (static_cast<int>(Button_Text.size()) - 1) / 2, button_y);

  for (;;) {
    const screen::KeyCode key = keys.Read_Key();
    // The mouse code counts only as an extended key, so an ordinary key with the same number does
    // not close the box.
    if (key == screen::key::Enter || key == screen::key::Esc ||
        (keys.Extended_Key() && key == screen::key::Mouse_Left_Button))
      break;
  }

  screen.Restore_Area(x1, y1, x2, y2, under);
  screen.Move_Cursor(cursor.x, cursor.y);
  screen.Set_Cursor_Shape(cursor.top, cursor.bottom);
}

}  // namespace forms
