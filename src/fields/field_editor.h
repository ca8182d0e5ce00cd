// The field editor: numbered tables of one-line input fields, each field with a position, an
// input mask, four neighbours, a help text and the caller's string that receives the answer.
// The number of the active table tells the program's hot keys which screen owns the keyboard
// (1 the main menu, 2 a form). A wrong set-up call ends the program with a numbered message.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fields/field_table.h"
#include "pc/heap.h"
#include "screen/key_reader.h"
#include "screen/text_screen.h"

namespace fields {

class FieldEditor {
 public:
  // The tables and field sets are booked in `heap`.
  FieldEditor(screen::TextScreen& screen, screen::KeyReader& keys, pc::Heap& heap);

  // Makes tables 1..count (1..10) with their defaults; any other count makes none.
  void Create_Tables(std::uint8_t count);
  void Activate_Table(std::uint8_t number);
  std::uint8_t HotkeyContext() const { return hotkey_context_; }

  // The rest works on the active table.
  // A new set of `count` empty fields (1..40), replacing the one the table held.
  void Create_Fields(std::uint8_t count);
  void Set_Field_Colours(Colour current_fore, Colour current_back, Colour other_fore,
                         Colour other_back, Colour help_fore, Colour help_back);
  void Set_Field_Hook(KeyProc proc);
  // Links above the field count are not stored; a link of 0 ends the editing run.
  void Add_Field(std::uint8_t id, std::uint8_t up, std::uint8_t down, std::uint8_t left,
                 std::uint8_t right, std::uint8_t x, std::uint8_t y);
  // Column 0 centres the help text the first time it is shown.
  void Add_Message(std::uint8_t id, std::uint8_t x, std::uint8_t y, std::string_view text);
  // The field edits a copy of `answer` and writes it back when the field is left, cleared, or
  // stored by F10.
  void Bind_String(std::uint8_t id, std::string& answer, std::string_view mask);

  // Lets the user edit the fields from `start_id` until F10, Esc or another way out.
  void Edit_Fields(std::uint8_t start_id);
  // The key that ended the last editing run: F10 196, Esc 27, right mouse button 132, ...
  KeyCode Exit_Key() const { return exit_key_; }
  // Table `number` (1..Table_Count) as it stands, for a look from outside.
  const FieldTable& Table(std::uint8_t number) const { return tables_.at(number - 1); }

 private:
  FieldTable& Active();
  InputField& Checked_Field(std::uint8_t id);
  void Book_Field_Set(FieldTable& table, std::size_t bytes);
  void Release_Tables();
  [[noreturn]] void Fail(int n, long value = 0, long value2 = 0);

  screen::TextScreen& screen_;
  screen::KeyReader& keys_;
  pc::Heap& heap_;
  std::array<FieldTable, Max_Tables> tables_;
  bool tables_created_ = false;
  std::uint8_t table_count_ = 0;
  std::uint8_t hotkey_context_ = 1;
  KeyCode exit_key_ = 0;
};

}  // namespace fields
