// The inputs a message box reacts to: a push button, or a key that finishes the box and draws
// nothing. Places are in the window's interior coordinates (1,1 is its top-left inner cell).
#pragma once

#include "info/input_events.h"

namespace info {

class InputItem {
 public:
  explicit InputItem(InputEvent key) : key_(key) {}
  virtual ~InputItem() = default;
  InputItem(const InputItem&) = delete;
  InputItem& operator=(const InputItem&) = delete;

  // The key that presses the item; 0 for none.
  InputEvent Key() const { return key_; }
  virtual void Draw(bool /*focused*/) {}
  // Whether the interior cell (column, row) lies on the item.
  virtual bool Contains(int /*column*/, int /*row*/) const { return false; }
  // Whether Enter can press the item while it has the focus.
  virtual bool Focusable() const { return false; }

 private:
  InputEvent key_;
};

// A key that finishes the box, such as Esc.
class KeyItem : public InputItem {
 public:
  using InputItem::InputItem;
};

}  // namespace info
