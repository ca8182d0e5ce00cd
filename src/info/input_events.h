// Input events: one reader for the keyboard and the mouse buttons, used by the pop-up windows and
// what is drawn in them. It reads the BIOS keyboard and the mouse driver itself, so the keyboard
// service's key hook never sees these events, and its 16-bit codes are not KeyCodes.
#pragma once

#include <cstdint>
#include <functional>

namespace pc {
class Machine;
}

namespace info {

// 1..255 a typed character; 256 + scan code an extended key; 513..525 mouse buttons; 526 and
// 527 one notch of the mouse wheel; 600..615 window events (made by the windows, never read).
using InputEvent = std::uint16_t;

namespace event {
inline constexpr InputEvent Enter = 13;
inline constexpr InputEvent Esc = 27;
inline constexpr InputEvent Extended = 256;  // + the BIOS scan code
inline constexpr InputEvent F5 = 319;
inline constexpr InputEvent F10 = 324;
inline constexpr InputEvent Home = 327;
inline constexpr InputEvent Up = 328;
inline constexpr InputEvent PgUp = 329;
inline constexpr InputEvent Left = 331;
inline constexpr InputEvent Right = 333;
inline constexpr InputEvent End = 335;
inline constexpr InputEvent Down = 336;
inline constexpr InputEvent PgDn = 337;
inline constexpr InputEvent Del = 339;
inline constexpr InputEvent Ctrl_F5 = 354;
inline constexpr InputEvent Alt_F5 = 364;
inline constexpr InputEvent Ctrl_PgDn = 374;
inline constexpr InputEvent Ctrl_PgUp = 388;
// Home..Del with Alt, with Shift on an enhanced keyboard, or with Ctrl held.
inline constexpr InputEvent Alt_Adjust = 80;
inline constexpr InputEvent Shift_Adjust = 100;
inline constexpr InputEvent Ctrl_Adjust = 120;

inline constexpr InputEvent Left_Button = 513;
inline constexpr InputEvent Right_Button = 514;
inline constexpr InputEvent Middle_Button = 515;
inline constexpr InputEvent Left_Right_Buttons = 516;
inline constexpr InputEvent Left_Middle_Buttons = 517;
inline constexpr InputEvent Right_Middle_Buttons = 518;
inline constexpr InputEvent All_Buttons = 519;
inline constexpr InputEvent Left_Double = 523;
inline constexpr InputEvent Right_Double = 524;
inline constexpr InputEvent Middle_Double = 525;
inline constexpr InputEvent Wheel_Up = 526;  // one notch away from the user
inline constexpr InputEvent Wheel_Down = 527;

inline constexpr InputEvent Window_Closed = 600;   // the close icon was clicked; window removed
inline constexpr InputEvent Window_Moved = 601;    // dragged by its top line
inline constexpr InputEvent Window_Resized = 602;  // resized or zoomed: redraw the content
inline constexpr InputEvent Scroll_Up = 610;       // the arrows of the scroll bars
inline constexpr InputEvent Scroll_Down = 611;
inline constexpr InputEvent Scroll_Left = 612;
inline constexpr InputEvent Scroll_Right = 613;
inline constexpr InputEvent Vertical_Track = 614;    // column = track cell, row = track length
inline constexpr InputEvent Horizontal_Track = 615;  // likewise
}  // namespace event

class InputReader {
 public:
  // Two mouse-button events this many BIOS ticks apart or closer may make a double click.
  static constexpr std::uint32_t Double_Click_Ticks = 5;
  static constexpr long Button_Settle_Ms = 20;
  // While a button is held its event repeats; between repeats the front-end gets this long to
  // show the screen and report a release, so a held button never spins the host.
  static constexpr long Held_Repeat_Ms = 50;

  // Looks for a mouse driver once, now, and leaves the pointer hidden.
  explicit InputReader(pc::Machine& machine);

  // Waits for the next key press, mouse button or wheel notch. A held button reports its event
  // again on every call; a wheel turned by several notches gives one event for each.
  InputEvent Read_Event();
  // The cell (1-based) of the last mouse event.
  int Mouse_Column() const { return column_; }
  int Mouse_Row() const { return row_; }
  InputEvent Last_Event() const { return last_event_; }
  // The event a typed character stands for: given the character's event, the one it is read
  // as (the same for none). Until it is set, every key is itself.
  using StandIn = std::function<InputEvent(InputEvent typed)>;
  void Set_Stand_In(StandIn stand_in) { stand_in_ = std::move(stand_in); }

  bool Enhanced_Keyboard() const { return enhanced_; }
  bool Mouse_Present() const { return mouse_present_; }
  int Mouse_Buttons() const { return buttons_; }

  void Show_Pointer();
  void Hide_Pointer();
  bool Pointer_Shown() const { return pointer_shown_; }
  // Returns when no mouse button is down, with the driver's press and release counts cleared.
  void Wait_For_Release();

  // The mouse cell right now (1-based), and whether the left button is down, for the windows'
  // drags.
  int Pointer_Column() const;
  int Pointer_Row() const;
  bool Left_Button_Down() const;
  // Blocks until input may have arrived, or `ms` milliseconds have passed.
  void Wait_For_Input(long ms);

 private:
  InputEvent Key_Event();
  InputEvent Mouse_Event();
  // One notch of what the driver counted, if any is left.
  bool Take_Wheel_Notch(InputEvent& e);

  pc::Machine& machine_;
  bool enhanced_;
  bool mouse_present_;
  int buttons_;
  bool pointer_shown_ = false;
  InputEvent last_event_ = 0;
  int column_ = 1;
  int row_ = 1;
  bool had_mouse_event_ = false;
  bool held_ = false;  // the last event was a button that may still be held
  std::uint32_t last_mouse_ticks_ = 0;
  int wheel_left_ = 0;  // notches read from the driver, not yet reported
  StandIn stand_in_;
};

// Whether this event came from the mouse buttons.
constexpr bool Is_Mouse_Event(InputEvent e) {
  return e >= event::Left_Button && e <= event::Middle_Double;
}

}  // namespace info
