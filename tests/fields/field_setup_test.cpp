// Setting the editor up: the fatal report of every wrong call, and what the tables take from the
// heap.
#include <functional>

#include "fields/field_error.h"
#include "fields/field_fixture.h"

namespace fields_test {
namespace {

using test::Shows;
using FieldSetup = FieldFixture;
using fields::FieldEditor;

// Runs each wrong call on an editor of its own and checks the report on row 12, the value 10
// handed back by the run, and the backdrop around the message. A new case needs the call and the
// exact text as it appears on the screen, so a message longer than 80 characters is listed in its
// cut form.
TEST_F(FieldSetup, WrongCallsEndTheProgramWithTheirMessage) {
  std::string s;
  // The calls that follow this helper act on table 2, so field numbers are checked against the set
  // of the active table and not simply against the first one. The count is narrowed to a byte; the
  // 3 and 13 passed here fit.
  const auto with_fields = [&](FieldEditor& e, int n) {
    e.Create_Tables(2);
    e.Activate_Table(2);
    e.Create_Fields(static_cast<std::uint8_t>(n));
  };
  struct Case {
    std::function<void(FieldEditor&)> call;
    std::string message;
  } cases[] = {
      {[](FieldEditor& e) { e.Create_Fields(41); },
       "Error 1: Invalid value of 41 in Create_Fields with a MaxInputFields of 40"},
      {[](FieldEditor& e) { e.Create_Fields(0); },
       "Error 1: Invalid value of 0 in Create_Fields with a MaxInputFields of 40"},
      {[&](FieldEditor& e) {
         // The figures fit tables booked one at a time at 24 bytes: the first takes 24 of the 30,
         // and the 6 left are too few for the second.
         m.heap().Set_Free(30);
         e.Create_Tables(2);
       },
       "Error 2 : Insufficient Memory on Heap. Available 6. Required 24"},
      {[&](FieldEditor& e) {
         e.Create_Tables(2);
         // Set after the tables are made, so the 1000 bytes are reported whole. Forty records need
         // 10360 bytes, which is 259 a field.
         m.heap().Set_Free(1000);
         e.Create_Fields(40);
       },
       "Error 2 : Insufficient Memory on Heap. Available 1000. Required 10360"},
      {[](FieldEditor& e) {
         e.Create_Tables(2);
         // With tables but no field set, Add_Field reports error 3, whereas Edit_Fields in the
         // same state, further down, reports error 14.
         e.Add_Field(1, 1, 1, 1, 1, 1, 1);
       },
       "Error 3 : Field operation not allowed before before Create_Fields"},
      {[&](FieldEditor& e) {
         with_fields(e, 3);
         // Three fields make 3 the highest number, so 4 is the first one past the end; the next
         // case takes 0, just below the lowest.
         e.Add_Message(4, 0, 24, "x");
       },
       "Error 4 : Field ID: 4 out of range"},
      {[&](FieldEditor& e) {
         with_fields(e, 3);
         e.Bind_String(0, s, "*");
       },
       "Error 4 : Field ID: 0 out of range"},
      {[&](FieldEditor& e) {
         with_fields(e, 13);
         // The last two arguments are column and row. Column 81 is one past the right edge, while
         // field 5 lies within the 13 made, so the number check passes and the position is what
         // gets reported.
         e.Add_Field(5, 9, 6, 4, 6, 81, 10);
       },
       "Error 6 : Invalid X or Y value defined in Add_Field ID: 5"},
      {[&](FieldEditor& e) {
         with_fields(e, 3);
         e.Add_Field(2, 1, 1, 1, 1, 0, 10);
       },
       "Error 6 : Invalid X or Y value defined in Add_Field ID: 2"},
      {[&](FieldEditor& e) {
         with_fields(e, 3);
         // The row, 26, is the value under test here; column 80 is the last one on the screen.
         e.Add_Field(3, 1, 1, 1, 1, 80, 26);
       },
       "Error 6 : Invalid X or Y value defined in Add_Field ID: 3"},
      {[&](FieldEditor& e) {
         with_fields(e, 3);
         e.Add_Message(1, 81, 24, "x");
       },
       "Error 9 : Invalid X or Y coordinate defined in Add_Message ID: 1"},
      {[&](FieldEditor& e) {
         with_fields(e, 3);
         // Column and row are both 0, so this case does not tell which of the two is refused.
         e.Add_Message(2, 0, 0, "x");
       },
       "Error 9 : Invalid X or Y coordinate defined in Add_Message ID: 2"},
      {[](FieldEditor& e) { e.Activate_Table(1); },
       "Error 12 : Use Create_Tables before Activate_Table"},
      {[](FieldEditor& e) {
         e.Create_Tables(2);
         e.Activate_Table(3);
       },
       "Error 13 : Cannot Activate_Table - Table outside range"},
      {[](FieldEditor& e) {
         e.Create_Tables(2);
         e.Activate_Table(0);  // allowed: neither the menu's nor the forms' hot keys act then
         // Checked inside the call, because the next statement ends the run and nothing after it
         // in the lambda is reached.
         EXPECT_EQ(e.HotkeyContext(), 0);
         e.Set_Field_Colours(1, 2, 3, 4, 5, 6);  // but there is no table 0 to colour
       },
       "Error 14 : call Create_Tables or Create_Fields first"},
      {[](FieldEditor& e) { e.Set_Field_Colours(1, 2, 3, 4, 5, 6); },
       "Error 14 : call Create_Tables or Create_Fields first"},
      {[](FieldEditor& e) { e.Set_Field_Hook({}); },
       "Error 14 : call Create_Tables or Create_Fields first"},
      {[](FieldEditor& e) { e.Edit_Fields(1); },
       "Error 14 : call Create_Tables or Create_Fields first"},
      {[&](FieldEditor& e) { e.Bind_String(1, s, "*"); },
       "Error 14 : call Create_Tables or Create_Fields first"},
      {[](FieldEditor& e) {
         e.Create_Tables(2);
         e.Edit_Fields(1);  // a table without a field set
       },
       "Error 14 : call Create_Tables or Create_Fields first"},
      {[](FieldEditor& e) {
         e.Create_Tables(0);  // a count out of range is reported before the missing table
         e.Create_Fields(41);
       },
       "Error 1: Invalid value of 41 in Create_Fields with a MaxInputFields of 40"},
      {[](FieldEditor& e) {
         e.Create_Tables(0);  // makes no table, so there is nothing to colour
         e.Set_Field_Colours(1, 2, 3, 4, 5, 6);
       },
       "Error 14 : call Create_Tables or Create_Fields first"},
      // Messages no operation raises, through the report itself.
      {[&](FieldEditor&) { fields::Field_Error(screen, 5, 7); },
       "Error 5 : cannot change fields, invalid target field ID: 7"},
      {[&](FieldEditor&) { fields::Field_Error(screen, 7); },
       "Error 7 : Cannot Add_message before calling Add_Field"},
      {[&](FieldEditor&) { fields::Field_Error(screen, 8, 3); },
       "Error 8 : Cannot Add_Message, invalid Field ID: 3"},
      {[&](FieldEditor&) { fields::Field_Error(screen, 10); },
       "Error 10 : Cannot Dispose_fields, no fields exist"},
      {[&](FieldEditor&) { fields::Field_Error(screen, 11); },  // 83 characters, cut to 80
       "Error 11 : Cannot Create_Fields - fields already created, reset with Dispose_fie"},
      {[&](FieldEditor&) { fields::Field_Error(screen, 15); }, "Aborting"},
  };
  for (const Case& c : cases) {
    m.video().Write_Page(backdrop);
    // Two of the cases shrink the free heap to 30 and 1000 bytes. Without the reset, later cases
    // would run short and report error 2 instead of their own message.
    m.heap().Set_Free(pc::Heap::Default_Free_Bytes);
    // A new editor has no tables yet, which the cases for errors 12 and 14 rely on.
    FieldEditor fresh{screen, keys, m.heap()};
    // The message is up while the program waits; the key that ends the wait stays unread.
    script.Then([&] { EXPECT_TRUE(Shows(m, 1, 12, c.message, 0, 7)) << c.message; })
        .Key(k::Typed('z'));
    EXPECT_EQ(rig.Run([&] { c.call(fresh); }), 10) << c.message;
    // The columns after the text must still show the backdrop: "Aborting" has 8 characters, so 9
    // to 80 are compared. A message of 80 characters gives the stretch 81 to 80, which is empty.
    EXPECT_TRUE(Backdrop_At(12, static_cast<int>(c.message.size()) + 1, 80)) << c.message;
    EXPECT_TRUE(Backdrop_At(11)) << c.message;
    EXPECT_FALSE(m.keyboard().Empty()) << c.message;
    EXPECT_TRUE(script.Finished()) << c.message;
    // The unread 'z' would otherwise still be waiting when the next case puts its report up.
    m.keyboard().Clear();
  }
}

TEST_F(FieldSetup, FieldSetsAreBookedAndReplaced) {
  const std::size_t after_tables = m.heap().Max_Avail();
  // The fixture's editor has made its two tables before the test body runs, so the count starts
  // with two table records already gone.
  EXPECT_EQ(after_tables, pc::Heap::Default_Free_Bytes - 2 * fields::Table_Record_Bytes);
  editor.Create_Fields(19);
  EXPECT_EQ(m.heap().Max_Avail(), after_tables - 19 * fields::Field_Record_Bytes);
  editor.Create_Fields(13);
  // A second set on the same table replaces the first: 13 records stay booked, not 19 + 13 = 32.
  EXPECT_EQ(m.heap().Max_Avail(), after_tables - 13 * fields::Field_Record_Bytes);
  editor.Activate_Table(1);
  editor.Create_Fields(1);
  // Table 1 gets its set beside the one of the table that was active before, so 13 + 1 = 14
  // records are booked.
  EXPECT_EQ(m.heap().Max_Avail(), after_tables - 14 * fields::Field_Record_Bytes);
}

TEST_F(FieldSetup, CreateFieldsMakesATableWhenThereIsNone) {
  FieldEditor fresh{screen, keys, m.heap()};
  fresh.Create_Fields(1);
  // The table made on demand is number 1 and is active at once, so no Activate_Table is needed
  // before adding fields.
  EXPECT_EQ(fresh.HotkeyContext(), 1);
  std::string s = "kept";
  fresh.Add_Field(1, 0, 0, 0, 0, 10, 5);
  fresh.Bind_String(1, s, "******");
  script.Key(k::Tab);  // a link of 0
  fresh.Edit_Fields(1);
  // Tab has no field to go to, so it ends the edit and its code, 9, comes back as the exit key.
  EXPECT_EQ(fresh.Exit_Key(), 9);
  EXPECT_EQ(s, "kept");
  // The mask has six positions and the answer four characters, so two pad characters follow the
  // text.
  EXPECT_TRUE(Shows(m, 10, 5, "kept\xFA\xFA", 15, 1));
}

}  // namespace
}  // namespace fields_test
