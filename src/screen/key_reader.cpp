/*
 * Merges BIOS keystrokes, mouse buttons, wheel notches and pointer movement into one stream of
 * one-byte codes. Read_Key polls the keyboard first, then the mouse, and idles only when neither
 * has anything. Take_Key and Take_Mouse set extended_ together with the code, before the hook can
 * change that code.
 */
#include "screen/key_reader.h"

#include "pc/machine.h"

namespace screen {

namespace {
constexpr int Cell = pc::Mouse::Pixels_Per_Cell;
}

KeyReader::KeyReader(TextScreen& screen, pc::Machine& machine)
    : screen_(screen), machine_(machine), mouse_present_(machine_.mouse().Present()) {}

KeyCode KeyReader::Read_Key() {
  // Movement is measured from this cell; without the reset, one push of the mouse would be
  // reported again on the next call.
  if (mouse_present_)
    machine_.mouse().Set_Position((Centre_Column - 1) * Cell, (Centre_Row - 1) * Cell);
  KeyCode code = 0;
  for (;;) {
    if (Take_Key(code)) break;
    if (mouse_present_ && Take_Mouse(code)) break;
    machine_.Wait_For_Input();
  }
  if (hook_) hook_(code);
  return code;
}

bool KeyReader::Take_Key(KeyCode& code) {
  pc::Keyboard& kb = machine_.keyboard();
  while (auto word = kb.Enhanced_Byte() ? kb.Read_Enhanced() : kb.Read_Standard()) {
    // E0h with scan code 0 is the typed character 224; with another scan code it marks a grey key.
    const bool extended = word->character == 0 || (word->character == 0xE0 && word->scan != 0);
    if (!extended) {
      code = word->character;
      extended_ = false;
      if (const KeyCode command = stand_in_ ? stand_in_(code) : 0) {
        code = command;
        extended_ = true;
      }
      return true;
    }
    if (Extended_Key_Code(word->scan, code)) {
      extended_ = true;
      return true;
    }
  }
  return false;
}

bool KeyReader::Take_Mouse(KeyCode& code) {
  pc::Mouse& mouse = machine_.mouse();
  // Waiting for the release makes one press give one code, however long it is held.
  const auto button_event = [&](pc::MouseButton b, KeyCode c) {
    screen_.Wait_Ms(Button_Settle_Ms);
    Wait_For_Release(b);
    code = c;
    extended_ = true;
    return true;
  };
  if (mouse.Is_Down(pc::MouseButton::Right))
    return button_event(pc::MouseButton::Right, key::Mouse_Right_Button);
  if (mouse.Is_Down(pc::MouseButton::Left))
    return button_event(pc::MouseButton::Left, key::Mouse_Left_Button);
  if (const int notch = pc::Next_Wheel_Notch(mouse, wheel_left_); notch != 0) {
    code = notch < 0 ? key::Up : key::Down;
    extended_ = true;
    return true;
  }

  // A row change wins over columns, and the threshold applies to columns only. The pointer is not
  // recentred while waiting, so with a threshold of 3 slow moves add up until they reach 3.
  const int rows = mouse.Y() / Cell - (Centre_Row - 1);
  const int columns = mouse.X() / Cell - (Centre_Column - 1);
  if (rows != 0) {
    code = rows < 0 ? key::Mouse_Up : key::Mouse_Down;
  } else if (columns <= -threshold_) {
    code = key::Mouse_Left;
  } else if (columns >= threshold_) {
    code = key::Mouse_Right;
  } else {
    return false;
  }
  extended_ = true;
  return true;
}

void KeyReader::Wait_For_Release(pc::MouseButton button) {
  while (machine_.mouse().Is_Down(button)) machine_.Wait_For_Input();
}

}  // namespace screen
