// A message box: a framed pop-up with a title, a fixed list of text lines and one push button.
// It is sized to its longest line and centred on the screen, waits until it is dismissed (Enter,
// Esc, the button's hot key, a click on the button or on the close mark) and puts back the
// screen under it. Build it, show it once, free it:
//
//   MessageBox box(services);
//   box.Box_Init(1, " Title ");
//   box.Box_Set_Button(" ~G~o on... ", event::Enter);
//   box.Box_Add_Line("");
//   box.Box_Add_Line(" some text ");
//   box.Box_Show();
//   box.Box_Free();
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "info/input_item.h"
#include "info/popup_window.h"

namespace info {

class MessageBox {
 public:
  static constexpr std::size_t Max_Items = 10;
  static constexpr std::size_t Max_Line_Length = 255;
  static constexpr std::size_t Max_Lines = 255;
  static constexpr std::size_t Max_Button_Text = 25;
  static constexpr std::string_view Default_Button_Text = "  ~O~K  ";
  static constexpr InputEvent Default_Button_Key = 'O';

  // What Box_Show reports: closed by a key or the button, or by the window's close mark.
  static constexpr std::uint8_t Closed = 3;
  static constexpr std::uint8_t Closed_By_Icon = 4;
  // A click on the button shows it pressed this long; every box waits a little before it goes.
  static constexpr long Click_Pause_Ms = 175;
  static constexpr long Close_Pause_Ms = 100;

  explicit MessageBox(WindowServices& services);
  ~MessageBox();
  MessageBox(const MessageBox&) = delete;
  MessageBox& operator=(const MessageBox&) = delete;

  // Starts an empty box with this frame style and title, and creates its window.
  void Box_Init(std::uint8_t style, std::string_view title);
  // The caption (hot letter between two `~`, cut to 25 characters) and the button's hot key;
  // key 0 means the button has none.
  void Box_Set_Button(std::string_view text, InputEvent key);
  // Appends a line (cut to 255 characters). An empty line takes no memory for its text.
  void Box_Add_Line(std::string_view text);
  // Sizes, centres and draws the box, waits until it is dismissed and removes it. Returns
  // Closed or Closed_By_Icon; 0 if the box was never initialised.
  std::uint8_t Box_Show();
  // Releases the lines.
  void Box_Free();

  // Adds an input the box reacts to; beyond Max_Items it is ignored.
  void Add_Item(InputItem& item);

  // Line n (1..LineCount).
  std::string_view Line(std::size_t n) const;
  // The window, between Box_Init and the end of Box_Show.
  PopupWindow* Window() { return window_ ? &*window_ : nullptr; }

  // The record.
  std::uint8_t LineCount = 0;
  std::uint8_t Style = 1;
  int Width = 10;  // title length + 10 at first; Box_Show makes it the framed width
  std::uint8_t ButtonRows = 1;
  int MinWidth = 10;
  std::array<InputItem*, Max_Items> Items{};
  std::uint8_t ItemCount = 0;
  std::string ButtonText{Default_Button_Text};
  InputEvent ButtonKey = Default_Button_Key;

 private:
  void Size_And_Place();
  void Write_Lines();
  // Reads events until one finishes the box.
  std::uint8_t Wait_For_Answer();
  InputItem* Focused_Item() const;

  WindowServices& services_;
  // Each line's text in a block of its length plus one: the length byte, then the characters.
  // An empty line has no block.
  std::vector<std::unique_ptr<char[]>> lines_;
  std::optional<PopupWindow> window_;
};

}  // namespace info
