#include "frontend/core/loop/input_feed.h"

#include <algorithm>

namespace frontend::core {

namespace {
constexpr int Cell = pc::Mouse::Pixels_Per_Cell;
}

void InputFeed::Add(const InputEvent& event) {
  if (const auto* key = std::get_if<KeyEvent>(&event)) {
    // The BIOS buffer may have room for some of them: what is beyond both is cut at delivery.
    if (keys_.size() < key_capacity_ + pc::Keyboard::Buffer_Capacity)
      keys_.push_back(*key);
    else
      ++keys_refused_;
    return;
  }
  Add_Mouse(std::get<MouseEvent>(event));
}

void InputFeed::Add_Mouse(const MouseEvent& event) {
  if (event.kind == MouseEvent::Kind::Move || event.kind == MouseEvent::Kind::Wheel) {
    if (mouse_.size() < Mouse_Capacity) mouse_.push_back(event);
    return;
  }
  // A button is pressed or let go only once in a row, whatever the terminal sends: each press
  // kept has its release, and a release is kept only after a press.
  bool& down = down_when_queued_[static_cast<std::size_t>(event.button)];
  const bool press = event.kind == MouseEvent::Kind::Press;
  if (down == press) return;
  if (press && mouse_.size() >= Mouse_Capacity) return;
  down = press;
  mouse_.push_back(event);
}

bool InputFeed::Deliver(pc::Machine& machine, Origin origin) {
  const bool keys = Deliver_Keys(machine.keyboard());
  const bool mouse = Deliver_Mouse(machine.mouse(), origin);
  return keys || mouse;
}

bool InputFeed::Deliver_Keys(pc::Keyboard& keyboard) {
  bool delivered = false;
  while (!keys_.empty() && Deliver_Key(keyboard, keys_.front())) {
    keys_.pop_front();
    delivered = true;
  }
  // Keys wait here only beyond what the BIOS buffer holds, the same number whether they came one
  // at a time or all at once.
  for (; keys_.size() > key_capacity_; keys_.pop_back()) ++keys_refused_;
  for (; keys_refused_ > 0; --keys_refused_) keyboard.Refuse_Key();
  return delivered;
}

bool InputFeed::Deliver_Key(pc::Keyboard& keyboard, const KeyEvent& key) {
  if (keyboard.Shift_Flags() != key.shift_flags) {
    // Keys still in the buffer were typed with the flags as they are; wait until they are read.
    if (!keyboard.Empty()) return false;
    keyboard.Set_Shift_Flags(key.shift_flags);
  }
  // Never overfill the buffer: what does not fit waits here until the program reads.
  if (keyboard.Size() >= pc::Keyboard::Buffer_Capacity) return false;
  keyboard.Push(key.key);
  return true;
}

bool InputFeed::Deliver_Mouse(pc::Mouse& mouse, Origin origin) {
  if (mouse.Set_Position_Count() != seen_set_count_) {
    // The program put the pointer somewhere: later moves count from there.
    seen_set_count_ = mouse.Set_Position_Count();
    base_column_ = pointer_column_;
    base_row_ = pointer_row_;
    base_x_ = mouse.X();
    base_y_ = mouse.Y();
    based_ = pointer_known_;
  }
  bool delivered = false;
  bool moved = false;
  std::array<bool, 3> changed{};  // buttons that went down or up in this turn
  for (; !mouse_.empty(); mouse_.pop_front()) {
    const MouseEvent& m = mouse_.front();
    const bool button = m.kind == MouseEvent::Kind::Press || m.kind == MouseEvent::Kind::Release;
    const bool usable =
        mouse.Present() && (!button || static_cast<int>(m.button) < mouse.Button_Count());
    if (!usable) continue;  // no driver, or a button the driver does not have
    const int column = std::clamp(m.column - origin.column, 0, pc::Video::Columns - 1);
    const int row = std::clamp(m.row - origin.row, 0, pc::Video::Rows - 1);
    const auto b = static_cast<std::size_t>(m.button);
    if (m.kind == MouseEvent::Kind::Move) {
      if (moved) break;
      moved = true;
      Move_Pointer(mouse, column, row);
    } else if (m.kind == MouseEvent::Kind::Wheel) {
      // The wheel turns where the pointer is; a report from another cell moves it there first.
      if (!pointer_known_ || column != pointer_column_ || row != pointer_row_) {
        if (moved) break;
        moved = true;
        Move_Pointer(mouse, column, row);
      }
      mouse.Turn_Wheel(m.notches);
    } else {
      if (changed[b]) break;
      changed[b] = true;
      if (m.kind == MouseEvent::Kind::Press) {
        // A press is where the person points: put the driver's pointer there.
        pointer_column_ = base_column_ = column;
        pointer_row_ = base_row_ = row;
        pointer_known_ = based_ = true;
        base_x_ = column * Cell;
        base_y_ = row * Cell;
        mouse.Move_To(base_x_, base_y_);
        mouse.Press(m.button);
      } else {
        mouse.Release(m.button);
      }
    }
    delivered = true;
  }
  return delivered;
}

void InputFeed::Move_Pointer(pc::Mouse& mouse, int column, int row) {
  if (!based_) {
    base_column_ = column;
    base_row_ = row;
    base_x_ = mouse.X();
    base_y_ = mouse.Y();
    based_ = true;
    // With nothing to measure from, the pointer goes where the terminal's is.
    if (seen_set_count_ == 0) {
      base_x_ = column * Cell;
      base_y_ = row * Cell;
      mouse.Move_To(base_x_, base_y_);
    }
  }
  pointer_column_ = column;
  pointer_row_ = row;
  pointer_known_ = true;
  mouse.Move_To(base_x_ + (column - base_column_) * Cell, base_y_ + (row - base_row_) * Cell);
}

}  // namespace frontend::core
