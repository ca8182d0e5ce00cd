// What the keys do to the text and cursor of one field. Nothing here draws; the editing run
// redraws the field and places the hardware cursor after every key.
#pragma once

#include <cstdint>

#include "fields/field_table.h"

namespace fields {

// The cursor on the first free input position, or on the last one when the text fills the field.
void Place_Cursor_At_End(InputField& f);
// One input position right (never past the text or the last position), jumping over literals.
void Cursor_Right(InputField& f);
void Cursor_Left(InputField& f);
void Cursor_Home(InputField& f);
// Deletes the character under the cursor; the cursor stays.
void Delete_Char(InputField& f);
// Deletes the character left of the cursor and moves there.
void Back_Space(InputField& f);
// Types c at the cursor; false when the field refuses it (the caller beeps).
bool Type_Char(InputField& f, std::uint8_t c, bool insert_mode);

}  // namespace fields
