/*
 * Holds the field tables and checks the calls that fill them before an editing run starts. Tables
 * come first, then one is activated, gets its field set, and has positions, links, messages and
 * bound strings filled in; Edit_Fields then hands it to an EditRun. The setup calls work on the
 * table chosen by hotkey_context_, and misuse goes to Fail with an error number. Memory for tables
 * and sets is also booked by size on the machine's heap.
 */
#include "fields/field_editor.h"

#include "fields/edit_run.h"
#include "fields/field_error.h"
#include "fields/field_text.h"
#include "fields/mask.h"
#include "text/bounded.h"

namespace fields {

FieldEditor::FieldEditor(screen::TextScreen& screen, screen::KeyReader& keys, pc::Heap& heap)
    : screen_(screen), keys_(keys), heap_(heap) {}

// Callers have no way out of their own after a failed check, so they count on Field_Error not
// returning.
void FieldEditor::Fail(int n, long value, long value2) {
  Field_Error(screen_, n, value, value2);
}

void FieldEditor::Create_Tables(std::uint8_t count) {
  if (count >= 1 && count <= Max_Tables) {
    // The old tables go first, so their bytes can serve the new ones. A count out of range skips
    // this block and leaves the tables as they were.
    Release_Tables();
    for (int k = 0; k < count; ++k) {
      if (!heap_.Allocate(Table_Record_Bytes))
        Fail(2, static_cast<long>(heap_.Max_Avail()), static_cast<long>(Table_Record_Bytes));
      tables_[k] = FieldTable{};
      // Raised table by table, so Release_Tables gives back exactly the records booked so far.
      table_count_ = static_cast<std::uint8_t>(k + 1);
    }
  }
  tables_created_ = true;
}

void FieldEditor::Release_Tables() {
  for (int k = 0; k < table_count_; ++k) {
    // One release covers both bookings of a table, its record and its field set; set_bytes must
    // therefore match what was really booked.
    heap_.Release(tables_[k].set_bytes + Table_Record_Bytes);
    tables_[k] = FieldTable{};
  }
  table_count_ = 0;
}

void FieldEditor::Activate_Table(std::uint8_t number) {
  if (!tables_created_) Fail(12);
  // Number 0 is accepted: no hot keys act then, and the field operations find no table.
  if (number > table_count_) Fail(13);
  hotkey_context_ = number;
}

FieldTable& FieldEditor::Active() {
  // No table to work on: Create_Tables got a count it cannot use, or table 0 was activated.
  if (!tables_created_ || hotkey_context_ < 1 || hotkey_context_ > table_count_) Fail(14);
  // Table numbers start at 1 and the array at 0: table 1 is tables_[0].
  return tables_[hotkey_context_ - 1];
}

// Releases the old set first so the new one can use its space. The size is zeroed in between, so a
// failed booking does not leave the table claiming bytes it has already given back.
void FieldEditor::Book_Field_Set(FieldTable& table, std::size_t bytes) {
  heap_.Release(table.set_bytes);
  table.set_bytes = 0;
  if (!heap_.Allocate(bytes))
    Fail(2, static_cast<long>(heap_.Max_Avail()), static_cast<long>(bytes));
  table.set_bytes = bytes;
}

void FieldEditor::Create_Fields(std::uint8_t count) {
  if (!tables_created_) Create_Tables(1);
  if (count < 1 || count > MaxInputFields) Fail(1, count);
  FieldTable& table = Active();
  Book_Field_Set(table, count * Field_Record_Bytes);
  table.fields.assign(count, InputField{});
  table.Field_Count = count;
  table.Fields_Created = true;
  // Makes the next run load and draw the whole new set instead of only its current field.
  table.Fields_Shown = false;
}

void FieldEditor::Set_Field_Colours(Colour current_fore, Colour current_back, Colour other_fore,
                                    Colour other_back, Colour help_fore, Colour help_back) {
  if (!tables_created_) Fail(14);
  FieldTable& table = Active();
  table.current_fore = current_fore;
  table.current_back = current_back;
  table.other_fore = other_fore;
  table.other_back = other_back;
  table.help_fore = help_fore;
  table.help_back = help_back;
}

// An empty proc turns the hook off, since Key_Step tests it before calling.
void FieldEditor::Set_Field_Hook(KeyProc proc) {
  if (!tables_created_) Fail(14);
  Active().Key_Proc = std::move(proc);
}

InputField& FieldEditor::Checked_Field(std::uint8_t id) {
  if (!tables_created_) Fail(14);
  FieldTable& table = Active();
  if (!table.Fields_Created) Fail(3);
  if (!table.Has_Field(id)) Fail(4, id);
  return table.Field(id);
}

void FieldEditor::Add_Field(std::uint8_t id, std::uint8_t up, std::uint8_t down, std::uint8_t left,
                            std::uint8_t right, std::uint8_t x, std::uint8_t y) {
  InputField& f = Checked_Field(id);
  if (x < 1 || x > screen::TextScreen::Columns || y < 1 || y > screen::TextScreen::Rows)
    Fail(6, id);
  const std::uint8_t count = Active().Field_Count;
  // A link beyond the set is dropped and the slot keeps its earlier value; 0 passes and ends the
  // run when followed. In a set of five, 6 changes nothing.
  const auto link = [count](std::uint8_t& slot, std::uint8_t to) {
    if (to <= count) slot = to;
  };
  link(f.Link_Up, up);
  link(f.Link_Down, down);
  link(f.Link_Left, left);
  link(f.Link_Right, right);
  f.X = x;
  f.Y = y;
}

void FieldEditor::Add_Message(std::uint8_t id, std::uint8_t x, std::uint8_t y,
                              std::string_view text) {
  InputField& f = Checked_Field(id);
  // Column 0 is allowed: Show_Help then centres the text and keeps the column it worked out.
  if (x > screen::TextScreen::Columns || y < 1 || y > screen::TextScreen::Rows) Fail(9, id);
  f.Help_X = x;
  f.Help_Y = y;
  f.Help_Text = text::Cut(text, Max_Text);
}

void FieldEditor::Bind_String(std::uint8_t id, std::string& answer, std::string_view mask) {
  InputField& f = Checked_Field(id);
  f.kind = String_Field;
  // Only the address is kept, so the caller's string must outlive the binding; Store writes to it
  // during a run.
  f.Bound_String = &answer;
  f.text = text::Cut(answer, Max_Text);
  f.mask = text::Cut(mask, Max_Text);
  // Counted on the cut mask, so markers beyond Max_Text do not add to the input length.
  f.Input_Len = static_cast<std::uint8_t>(Count_Markers(f.mask));
  Place_Cursor_At_End(f);
}

void FieldEditor::Edit_Fields(std::uint8_t start_id) {
  if (!tables_created_) Fail(14);
  FieldTable& table = Active();
  // A table that never got a field set has nothing to edit.
  if (!table.Fields_Created) Fail(14);
  // The run lasts for this one statement and returns when editing ends; exit_key_ then holds its
  // last key.
  EditRun(screen_, keys_, table, exit_key_).Run(start_id);
}

}  // namespace fields
