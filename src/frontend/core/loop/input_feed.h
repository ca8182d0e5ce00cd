// Hands decoded input to the PC the way its hardware would have. The keyboard and the mouse are
// separate devices: each takes its own input in its own order, and neither waits for the other,
// so a button let go reaches the mouse driver whatever the keyboard buffer holds.
//
// Keys go into the BIOS buffer with the shift flags of their moment. Keys that arrive faster
// than the program reads them (a burst, a paste) wait here, up to a fixed number beyond what the
// BIOS buffer holds, however they arrive; a key beyond that finds everything full and is dropped
// with the BIOS's beep. A key whose shift flags differ
// from those of keys still unread waits until they are read.
//
// Mouse reports the PC could not have seen at once wait for the next turn: the release of a
// button pressed in the same turn, and a second move. Wheel notches add up in the driver's count
// until the program reads it. The terminal reports where the pointer
// is; the program's recentring (Read_Key puts the pointer back in the middle) is kept by moving
// the driver's pointer by the cells the terminal's pointer moved since, and a press puts it
// where the terminal's pointer is.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "frontend/core/loop/host_events.h"
#include "frontend/core/loop/page_origin.h"
#include "pc/machine.h"

namespace frontend::core {

class InputFeed {
 public:
  // Keys typed ahead of the program, beyond the BIOS buffer's own, unless told otherwise: room
  // for a script of keys sent at once.
  static constexpr std::size_t Default_Key_Capacity = 4096;
  // Mouse reports waiting for their turn. A move, a turn of the wheel or a press beyond them is
  // dropped; a release never is (it follows a press that was kept, so there are at most three
  // more).
  static constexpr std::size_t Mouse_Capacity = 256;

  explicit InputFeed(std::size_t key_capacity = Default_Key_Capacity)
      : key_capacity_(key_capacity) {}

  void Add(const InputEvent& event);
  // Moves what the machine can take now; returns whether anything reached it.
  bool Deliver(pc::Machine& machine, Origin origin);
  bool Empty() const { return keys_.empty() && mouse_.empty(); }
  std::size_t Waiting() const { return keys_.size() + mouse_.size(); }

 private:
  void Add_Mouse(const MouseEvent& event);
  bool Deliver_Keys(pc::Keyboard& keyboard);
  bool Deliver_Mouse(pc::Mouse& mouse, Origin origin);
  static bool Deliver_Key(pc::Keyboard& keyboard, const KeyEvent& key);
  void Move_Pointer(pc::Mouse& mouse, int column, int row);

  std::size_t key_capacity_;
  std::deque<KeyEvent> keys_;
  std::uint64_t keys_refused_ = 0;  // dropped for want of room, not yet beeped for
  std::deque<MouseEvent> mouse_;
  std::array<bool, 3> down_when_queued_{};  // each button as the queued reports leave it
  std::uint64_t seen_set_count_ = 0;
  bool pointer_known_ = false;
  int pointer_column_ = 0;  // the terminal's pointer, in page cells
  int pointer_row_ = 0;
  int base_column_ = 0;  // where it was when the driver's pointer was last put somewhere
  int base_row_ = 0;
  int base_x_ = 0;  // where the driver's pointer was put then, in virtual pixels
  int base_y_ = 0;
  bool based_ = false;
};

}  // namespace frontend::core
