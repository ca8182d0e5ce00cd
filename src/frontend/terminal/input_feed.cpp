#include "frontend/terminal/input_feed.h"

#include <algorithm>
#include <array>

namespace frontend::terminal {

namespace {
constexpr int Cell = pc::Mouse::Pixels_Per_Cell;
}

void InputFeed::Add(const InputEvent& event) {
  if (queue_.size() < Capacity) queue_.push_back(event);
}

bool InputFeed::Deliver(pc::Machine& machine, Origin origin) {
  pc::Keyboard& keyboard = machine.keyboard();
  pc::Mouse& mouse = machine.mouse();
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
  while (!queue_.empty()) {
    const InputEvent& event = queue_.front();
    if (const auto* key = std::get_if<KeyEvent>(&event)) {
      if (!Deliver_Key(keyboard, *key)) break;
    } else {
      const auto& m = std::get<MouseEvent>(event);
      const bool usable = mouse.Present() && (m.kind == MouseEvent::Kind::Move ||
                                              static_cast<int>(m.button) < mouse.Button_Count());
      if (!usable) {  // no driver, or a button the driver does not have
        queue_.pop_front();
        continue;
      }
      const int column = std::clamp(m.column - origin.column, 0, pc::Video::Columns - 1);
      const int row = std::clamp(m.row - origin.row, 0, pc::Video::Rows - 1);
      const auto b = static_cast<std::size_t>(m.button);
      if (m.kind == MouseEvent::Kind::Move) {
        if (moved) break;
        moved = true;
        Move_Pointer(mouse, column, row);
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
    }
    queue_.pop_front();
    delivered = true;
  }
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

}  // namespace frontend::terminal
