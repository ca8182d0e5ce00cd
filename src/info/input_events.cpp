/*
 * Merges keyboard, mouse buttons and wheel into single event codes. Read_Event polls the buttons
 * first, then the wheel, then the keyboard, and sleeps in the machine when all are idle. Key_Event
 * and Mouse_Event do the translation, and the state they leave behind (held_, last_event_, the
 * last cell and tick count) decides how the next button event is paced and whether it can be a
 * double click.
 */
#include "info/input_events.h"

#include "pc/machine.h"

namespace info {

namespace {

constexpr int Cell = pc::Mouse::Pixels_Per_Cell;
constexpr std::uint8_t Left_Bit = 1u << static_cast<int>(pc::MouseButton::Left);
constexpr std::uint8_t Right_Bit = 1u << static_cast<int>(pc::MouseButton::Right);

// The event of the buttons with a new press, indexed by left | right << 1 | middle << 2.
constexpr InputEvent Pressed_Buttons[8] = {
    0,
    event::Left_Button,
    event::Right_Button,
    event::Left_Right_Buttons,
    event::Middle_Button,
    event::Left_Middle_Buttons,
    event::Right_Middle_Buttons,
    event::All_Buttons,
};

// The one button a held-button event names: the left one first, then the right one.
InputEvent Held_Button(std::uint8_t down) {
  // Expects a button to be down: a mask without the left or right bit, even 0, is named the middle
  // one.
  if (down & Left_Bit) return event::Left_Button;
  if (down & Right_Bit) return event::Right_Button;
  return event::Middle_Button;
}

}  // namespace

// buttons_ is initialised from mouse_present_, so the members must stay declared in that order.
InputReader::InputReader(pc::Machine& machine)
    : machine_(machine),
      enhanced_(machine.keyboard().Enhanced_Byte() != 0),
      mouse_present_(machine.mouse().Present()),
      buttons_(mouse_present_ ? machine.mouse().Button_Count() : 0) {
  // Resetting the driver leaves its pointer hidden.
  if (mouse_present_ && machine.mouse().Pointer_Shown()) machine.mouse().Hide();
}

InputEvent InputReader::Read_Event() {
  pc::Mouse& mouse = machine_.mouse();
  // Only a repeat is delayed; a first press is reported at once because held_ is still false.
  if (mouse_present_ && held_ && mouse.Buttons_Down() != 0) Wait_For_Input(Held_Repeat_Ms);
  InputEvent e = 0;
  for (;;) {
    if (mouse_present_ && mouse.Buttons_Down() != 0) {
      e = Mouse_Event();
      break;
    }
    if (mouse_present_ && Take_Wheel_Notch(e)) break;
    pc::Keyboard& kb = machine_.keyboard();
    // The peek must use the same keyboard interface as the read in Key_Event, which dereferences
    // its result unchecked.
    if (enhanced_ ? kb.Peek_Enhanced().has_value() : kb.Peek_Standard().has_value()) {
      e = Key_Event();
      break;
    }
    machine_.Wait_For_Input();
  }
  last_event_ = e;
  return e;
}

InputEvent InputReader::Key_Event() {
  pc::Keyboard& kb = machine_.keyboard();
  held_ = false;
  const pc::KeyWord word = *(enhanced_ ? kb.Read_Enhanced() : kb.Read_Standard());
  // A character of E0h counts as an extended key even when it was typed on the keypad.
  if (word.character != 0 && word.character != 0xE0)
    return stand_in_ ? stand_in_(word.character) : word.character;
  // Home to Del are 327 to 339, so Del with Alt becomes 339 + 80 = 419. Alt wins over Shift, and
  // Shift over Ctrl. Ctrl+PgDn arriving as 374 is outside the range and stays unchanged.
  InputEvent e = static_cast<InputEvent>(event::Extended + word.scan);
  if (e >= event::Home && e <= event::Del) {
    const std::uint8_t flags = kb.Shift_Flags();
    if (flags & pc::shift::Alt)
      e += event::Alt_Adjust;
    else if (enhanced_ && (flags & (pc::shift::Left_Shift | pc::shift::Right_Shift)))
      e += event::Shift_Adjust;
    else if (flags & pc::shift::Ctrl)
      e += event::Ctrl_Adjust;
  }
  return e;
}

InputEvent InputReader::Mouse_Event() {
  pc::Mouse& mouse = machine_.mouse();
  const std::uint8_t down = mouse.Buttons_Down();
  const int column = mouse.X() / Cell + 1;
  const int row = mouse.Y() / Cell + 1;
  const std::uint32_t ticks = machine_.clock().Bios_Ticks();
  InputEvent e = 0;
  // The subtraction is unsigned, so a tick count that has gone back to a smaller value gives a
  // huge difference and starts a fresh click.
  if (!had_mouse_event_ || ticks - last_mouse_ticks_ > Double_Click_Ticks) {
    machine_.Delay(std::chrono::milliseconds(Button_Settle_Ms));
    // Drops the press being reported now, so that the next call counts only later ones.
    mouse.Clear_Counts();
    // Falls back to the first reading, so a click released during the delay is still reported.
    e = Held_Button(mouse.Buttons_Down() != 0 ? mouse.Buttons_Down() : down);
  } else {
    const bool left = mouse.Take_Presses(pc::MouseButton::Left) > 0;
    const bool right = mouse.Take_Presses(pc::MouseButton::Right) > 0;
    const bool middle = buttons_ >= 3 && mouse.Take_Presses(pc::MouseButton::Middle) > 0;
    // Left and right pressed together give index 1 | 2 = 3, Left_Right_Buttons. Index 0 means no
    // new press, so the held button repeats.
    e = Pressed_Buttons[(left ? 1 : 0) | (right ? 2 : 0) | (middle ? 4 : 0)];
    if (e == 0) {
      e = Held_Button(down);
    } else if (left && column == column_ && row == row_) {
      // last_event_ still holds the previous event, as Read_Event stores the new one after this
      // returns; a key pressed in between therefore rules out a double click.
      if (last_event_ == event::Left_Button)
        e = event::Left_Double;
      else if (right && last_event_ == event::Right_Button)
        e = event::Right_Double;
      else if (middle && last_event_ == event::Middle_Button)
        e = event::Middle_Double;
    }
  }
  had_mouse_event_ = true;
  held_ = true;
  // Read again because the settling delay may have moved the clock on since the first reading.
  last_mouse_ticks_ = machine_.clock().Bios_Ticks();
  column_ = column;
  row_ = row;
  return e;
}

bool InputReader::Take_Wheel_Notch(InputEvent& e) {
  pc::Mouse& mouse = machine_.mouse();
  const int notch = pc::Next_Wheel_Notch(mouse, wheel_left_);
  if (notch == 0) return false;
  e = notch < 0 ? event::Wheel_Up : event::Wheel_Down;
  held_ = false;
  column_ = mouse.X() / Cell + 1;
  row_ = mouse.Y() / Cell + 1;
  return true;
}

void InputReader::Show_Pointer() {
  // pointer_shown_ makes the driver's Show and Hide calls alternate, however often these methods
  // are called.
  if (!mouse_present_ || pointer_shown_) return;
  machine_.mouse().Show();
  pointer_shown_ = true;
}

void InputReader::Hide_Pointer() {
  if (!mouse_present_ || !pointer_shown_) return;
  machine_.mouse().Hide();
  pointer_shown_ = false;
}

void InputReader::Wait_For_Release() {
  if (!mouse_present_) return;
  pc::Mouse& mouse = machine_.mouse();
  while (mouse.Buttons_Down() != 0) machine_.Wait_For_Input();
  // Presses left in the counters would look like new ones to a Mouse_Event soon afterwards.
  mouse.Clear_Counts();
  held_ = false;
}

int InputReader::Pointer_Column() const {
  return machine_.mouse().X() / Cell + 1;
}

int InputReader::Pointer_Row() const {
  return machine_.mouse().Y() / Cell + 1;
}

bool InputReader::Left_Button_Down() const {
  return mouse_present_ && machine_.mouse().Is_Down(pc::MouseButton::Left);
}

void InputReader::Wait_For_Input(long ms) {
  machine_.Wait_For_Input(machine_.clock().Now() + std::chrono::milliseconds(ms));
}

}  // namespace info
