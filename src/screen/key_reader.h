// Reading keys and the mouse as KeyCodes, with a key hook that sees every code first.
#pragma once

#include <functional>

#include "screen/key_codes.h"
#include "screen/text_screen.h"

namespace pc {
class Machine;
enum class MouseButton;
}  // namespace pc

namespace screen {

class KeyReader {
 public:
  using KeyHook = std::function<void(KeyCode&)>;

  static constexpr int Centre_Column = 40;
  static constexpr int Centre_Row = 13;
  static constexpr long Button_Settle_Ms = 200;

  // Reads the BIOS keyboard and the mouse driver of `machine`; looks for the driver once, now.
  KeyReader(TextScreen& screen, pc::Machine& machine);

  // Waits for a key or mouse event. A typed character is its code; an extended key is 128 + its
  // scan code (scan + 6 above 127), and keys without a code are skipped. The mouse pointer is
  // put back at the centre on every call, so any move away from it is reported as a direction.
  // Each notch of the wheel is the Up or Down key. The hook gets the code last and may change it.
  KeyCode Read_Key();
  // Whether the last code was an extended key or a mouse event rather than a typed character.
  bool Extended_Key() const { return extended_; }

  void Set_Key_Hook(KeyHook hook) { hook_ = std::move(hook); }
  // A command key that a typed character stands for: given the character, the code of the
  // extended key it is read as, or 0 to keep it a character. Asked before the hook.
  using StandIn = std::function<KeyCode(KeyCode typed)>;
  void Set_Stand_In(StandIn stand_in) { stand_in_ = std::move(stand_in); }
  // How many columns the mouse must move before a left or right move is reported.
  void Set_Mouse_Threshold(int columns) { threshold_ = columns < 1 ? 1 : columns; }
  int Mouse_Threshold() const { return threshold_; }
  bool Mouse_Present() const { return mouse_present_; }

 private:
  bool Take_Key(KeyCode& code);
  bool Take_Mouse(KeyCode& code);
  void Wait_For_Release(pc::MouseButton button);

  TextScreen& screen_;
  pc::Machine& machine_;
  bool mouse_present_;
  bool extended_ = false;
  int threshold_ = 1;
  int wheel_left_ = 0;  // notches read from the driver, not yet given as keys
  KeyHook hook_;
  StandIn stand_in_;
};

}  // namespace screen
