// Hands decoded input to the PC the way its hardware would have: keys into the BIOS buffer with
// the shift flags of their moment, mouse reports into the mouse driver. Input the PC could not
// have seen at once waits for the next turn: a key whose shift flags differ from those of keys
// still unread, keys beyond a full buffer, the release of a button pressed in the same turn,
// and a second move. The terminal reports where the pointer is; the program's recentring
// (Read_Key puts the pointer back in the middle) is kept by moving the driver's pointer by the
// cells the terminal's pointer moved since, and a press puts it where the terminal's pointer is.
#pragma once

#include <cstdint>
#include <deque>

#include "frontend/terminal/input_events.h"
#include "pc/machine.h"

namespace frontend::terminal {

// Where the page's top-left cell is in the terminal.
struct Origin {
  int column = 0;
  int row = 0;
};

class InputFeed {
 public:
  // Input not yet handed over is kept up to this many events; more is dropped, as a full
  // keyboard buffer drops keys.
  static constexpr std::size_t Capacity = 4096;

  void Add(const InputEvent& event);
  // Moves what the machine can take now; returns whether anything reached it.
  bool Deliver(pc::Machine& machine, Origin origin);
  bool Empty() const { return queue_.empty(); }
  void Clear() { queue_.clear(); }

 private:
  bool Deliver_Key(pc::Keyboard& keyboard, const KeyEvent& key);
  void Move_Pointer(pc::Mouse& mouse, int column, int row);

  std::deque<InputEvent> queue_;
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

}  // namespace frontend::terminal
