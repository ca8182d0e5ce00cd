#include "fields/field_editor.h"

namespace fields {

void FieldEditor::Create_Tables(int count) {
  if (count >= 1 && count <= Max_Tables) table_count_ = count;
  tables_created_ = true;
}

void FieldEditor::Activate_Table(int number) {
  if (tables_created_ && number >= 1 && number <= table_count_)
    hotkey_context_ = static_cast<std::uint8_t>(number);
}

}  // namespace fields
