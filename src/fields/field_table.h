// The field editor's records: one InputField per field, one FieldTable per numbered table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "screen/key_codes.h"
#include "screen/text_screen.h"

namespace fields {

using screen::Colour;
using screen::KeyCode;

inline constexpr int Max_Tables = 10;
inline constexpr int MaxInputFields = 40;
inline constexpr std::size_t Max_Text = 80;  // help texts, field texts and masks
inline constexpr std::uint8_t No_Help = 81;  // Help_X of a field without a help text
inline constexpr std::uint8_t String_Field = 1;

// Refresh codes a Key_Proc may hand back.
namespace refresh {
inline constexpr std::uint8_t None = 0;
inline constexpr std::uint8_t Current = 1;  // reload the current field from its bound string
inline constexpr std::uint8_t All = 2;      // reload every field
inline constexpr std::uint8_t All_And_End = 99;
}  // namespace refresh

// Sees every key of an editing run before the editor acts on it; may change the key (0 = ignore
// it), move to another field (0 = end the run) and ask for a refresh.
using KeyProc = std::function<void(KeyCode& key, std::uint8_t& field_id, std::uint8_t& refresh)>;

struct InputField {
  std::uint8_t Link_Up = 0;  // 0 ends the editing run
  std::uint8_t Link_Down = 0;
  std::uint8_t Link_Left = 0;
  std::uint8_t Link_Right = 0;
  std::uint8_t X = 0;
  std::uint8_t Y = 0;
  std::string Help_Text;
  std::uint8_t Help_X = No_Help;  // 0: centre on first display
  std::uint8_t Help_Y = 0;
  std::uint8_t Cursor_Col = 0;
  std::uint8_t Cursor_Pos = 1;
  std::uint8_t Input_Len = 0;
  std::string text;
  std::string mask;
  std::uint8_t kind = 0;
  std::string* Bound_String = nullptr;

  bool Has_Help() const { return Help_X <= 80; }
};

struct FieldTable {
  std::vector<InputField> fields;  // ids 1..Field_Count
  Colour current_fore = 15, current_back = 1;
  Colour other_fore = 1, other_back = 7;
  Colour help_fore = 14, help_back = 4;
  std::uint8_t Field_Count = MaxInputFields;
  std::uint8_t Current_Field = 1;
  bool Allow_Esc = true;
  bool Fields_Created = false;
  bool Fields_Shown = false;
  bool Beep_On_Error = true;
  std::uint8_t Pad_Char = 250;
  std::uint8_t Prompt_Row = 24;
  bool Insert_Mode = true;
  KeyProc Key_Proc;
  KeyCode End_Key = screen::key::F10;

  // What the table and its field set take from the heap, so the set can be given back.
  std::size_t set_bytes = 0;

  bool Has_Field(std::uint8_t id) const {
    return id >= 1 && id <= Field_Count && id <= fields.size();
  }
  InputField& Field(std::uint8_t id) { return fields[id - 1]; }
};

// The sizes the records take on the heap, as the DOS program laid them out: strings of 80
// characters with their length byte, a far pointer for the bound string and the procedure.
inline constexpr std::size_t Field_Record_Bytes = 4 + 2 + 81 + 2 + 3 + 81 + 81 + 1 + 4;
inline constexpr std::size_t Table_Record_Bytes = 4 + 6 + 2 + 4 + 1 + 1 + 1 + 4 + 1;

}  // namespace fields
