// The field editor: numbered tables of input fields. The number of the active table tells the
// program's hot keys which screen owns the keyboard (1 the main menu, 2 a form).
#pragma once

#include <cstdint>

namespace fields {

class FieldEditor {
 public:
  static constexpr int Max_Tables = 10;

  void Create_Tables(int count);
  void Activate_Table(int number);
  std::uint8_t HotkeyContext() const { return hotkey_context_; }

 private:
  bool tables_created_ = false;
  int table_count_ = 0;
  std::uint8_t hotkey_context_ = 1;
};

}  // namespace fields
