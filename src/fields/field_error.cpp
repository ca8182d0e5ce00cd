/*
 * Turns an error number and up to two figures into a line of text, and for a fatal error shows
 * that line before ending the program. The wording is built apart from the display, so asking for
 * a message alone neither draws nor exits. Nothing returns to the caller once the fatal path is
 * taken.
 */
#include "fields/field_error.h"

#include "fields/field_table.h"
#include "pc/program_end.h"

namespace fields {

std::string Field_Error_Message(int n, long value, long value2) {
  const std::string v = std::to_string(value);
  switch (n) {
    case 1:
      return "Error 1: Invalid value of " + v + " in Create_Fields with a MaxInputFields of " +
             std::to_string(MaxInputFields);
    case 2:
      // Both figures are used here: n 2 with 500 and 900 reads "Available 500. Required 900".
      return "Error 2 : Insufficient Memory on Heap. Available " + v + ". Required " +
             std::to_string(value2);
    case 3:
      return "Error 3 : Field operation not allowed before before Create_Fields";
    case 4:
      return "Error 4 : Field ID: " + v + " out of range";
    case 5:
      return "Error 5 : cannot change fields, invalid target field ID: " + v;
    case 6:
      return "Error 6 : Invalid X or Y value defined in Add_Field ID: " + v;
    case 7:
      return "Error 7 : Cannot Add_message before calling Add_Field";
    case 8:
      return "Error 8 : Cannot Add_Message, invalid Field ID: " + v;
    case 9:
      return "Error 9 : Invalid X or Y coordinate defined in Add_Message ID: " + v;
    case 10:
      return "Error 10 : Cannot Dispose_fields, no fields exist";
    case 11:
      return "Error 11 : Cannot Create_Fields - fields already created, reset with Dispose_fields";
    case 12:
      return "Error 12 : Use Create_Tables before Activate_Table";
    case 13:
      return "Error 13 : Cannot Activate_Table - Table outside range";
    case 14:
      return "Error 14 : call Create_Tables or Create_Fields first";
    // An unlisted number still yields a text, so the report never fails on its own argument.
    default:
      return "Aborting";
  }
}

void Field_Error(screen::TextScreen& screen, int n, long value, long value2) {
  screen.Put_Text(1, 12, 0, 7, Field_Error_Message(n, value, value2));
  // Wait for a key without taking it from the keyboard buffer.
  screen.Wait_For_Key();
  // The function is declared noreturn, so this call must not come back.
  pc::End_Program(Field_Error_Exit_Code);
}

}  // namespace fields
