/*
 * Runs the keyboard loop that edits one field table. Run prepares the screen and repeats Key_Step
 * until edit_done_ is set; each step reads a key, lets the table's hook step in, and passes the
 * key on as an extended or a typed one. The table's Current_Field says where the run is, and moves
 * go through Change_Field, which stores the answer of the field being left. The cursor, colours
 * and help row follow that field.
 */
#include "fields/edit_run.h"

#include "fields/field_text.h"

namespace fields {

namespace k = screen::key;

EditRun::EditRun(screen::TextScreen& screen, screen::KeyReader& keys, FieldTable& table,
                 KeyCode& exit_key)
    : screen_(screen), keys_(keys), table_(table), exit_key_(exit_key) {}

void EditRun::Run(std::uint8_t start_id) {
  // The first showing loads the bound strings and draws the whole set. Later runs keep the text
  // already held and only take the highlight off the field the last run ended in.
  if (!table_.Fields_Shown)
    Reload_All();
  else if (table_.Has_Field(table_.Current_Field))
    // The field the last run ended in is no longer the current one.
    Draw_Field(table_.Current_Field, table_.other_fore, table_.other_back);
  // A start the table does not have falls back to field 1, such as start 9 in a set of five.
  table_.Current_Field = table_.Has_Field(start_id) ? start_id : 1;
  edit_done_ = false;
  Draw_Current();
  if (Current().Has_Help()) Show_Help(table_.Current_Field);
  screen_.Move_Cursor(Current().Cursor_Col, Current().Y);
  Set_Cursor_Shape();
  while (!edit_done_) Key_Step();
  if (Current().Has_Help()) Hide_Help(table_.Current_Field);
}

void EditRun::Key_Step() {
  KeyCode key = keys_.Read_Key();
  std::uint8_t field_id = table_.Current_Field;
  std::uint8_t refresh = refresh::None;
  // What the hook leaves in these three variables is acted on below: first the refresh, then the
  // move, then the key. A field_id of 0 ends the run through Change_Field.
  if (table_.Key_Proc) table_.Key_Proc(key, field_id, refresh);

  switch (refresh) {
    case refresh::Current:
      Reload_Field(table_.Current_Field);
      break;
    case refresh::All:
      Reload_All();
      break;
    case refresh::All_And_End:
      Reload_All();
      End_Run();
      break;
    default:
      break;
  }
  // A field id beyond the set would leave the run nowhere to be: it is ignored.
  if (field_id != table_.Current_Field && field_id <= table_.Field_Count) Change_Field(field_id);

  // The end key is tested first, so it overrides any other meaning the key has, and it must store
  // the field itself because no move does so. A key of 0 is skipped, as is one whose run has
  // already ended.
  if (key == table_.End_Key) {
    Store(table_.Current_Field);
    End_Run();
  } else if (key != 0 && !edit_done_) {
    if (keys_.Extended_Key())
      Act_On_Extended(key);
    else
      Act_On_Typed(key);
  }
  // A reload draws the current field in the other fields' colours, so the highlight is put back
  // here.
  Draw_Current();
  screen_.Move_Cursor(Current().Cursor_Col, Current().Y);
  // Set on each step, so the caller ends up with the last key, as the hook left it.
  exit_key_ = key;
}

void EditRun::Act_On_Extended(KeyCode key) {
  InputField& f = Current();
  switch (key) {
    case k::Up:
    case k::Mouse_Up:
      Change_Field(f.Link_Up);
      break;
    case k::Down:
    case k::Mouse_Down:
      Change_Field(f.Link_Down);
      break;
    case k::Shift_Tab:
    case k::Ctrl_Left:
    case k::Mouse_Left:
      Change_Field(f.Link_Left);
      break;
    case k::Ctrl_Right:
    case k::Mouse_Right:
    case k::Mouse_Left_Button:
      Change_Field(f.Link_Right);
      break;
    // Acts like Esc: the run ends without Store, so the bound string keeps its old value while the
    // field's own text keeps the edits.
    case k::Mouse_Right_Button:
      if (table_.Allow_Esc)
        End_Run();
      else
        Beep();
      break;
    case k::Left:
      Cursor_Left(f);
      break;
    case k::Right:
      Cursor_Right(f);
      break;
    case k::Home:
      Cursor_Home(f);
      break;
    case k::End:
      Place_Cursor_At_End(f);
      break;
    case k::Del:
      Delete_Char(f);
      break;
    case k::Ins:
      Switch_Insert_Mode();
      break;
    case k::Alt_D:
      Clear_Field(table_.Current_Field);
      break;
    case k::Alt_E:
      Erase_All();
      break;
    default:
      Beep();
      break;
  }
}

void EditRun::Act_On_Typed(KeyCode key) {
  switch (key) {
    case k::Esc:
      if (table_.Allow_Esc)
        End_Run();
      else
        Beep();
      return;
    case k::BackSpace:
      Back_Space(Current());
      return;
    case k::Tab:
    case k::Enter:
      Change_Field(Current().Link_Right);
      return;
    default:
      break;
  }
  // Other control characters do nothing, without a beep.
  if (key >= k::Space && !Type_Char(Current(), key, table_.Insert_Mode)) Beep();
}

void EditRun::Change_Field(std::uint8_t target) {
  const std::uint8_t leaving = table_.Current_Field;
  Store(leaving);
  Draw_Field(leaving, table_.other_fore, table_.other_back);
  // Both help texts share one save buffer, so the old strip must be restored before the next
  // field's help is saved over it.
  if (table_.Field(leaving).Has_Help()) Hide_Help(leaving);
  // A link of 0 means the way out: Enter on a field whose Link_Right is 0 stores its answer and
  // ends the run.
  if (target == 0) {
    End_Run();
    return;
  }
  if (!table_.Has_Field(target)) return;
  table_.Current_Field = target;
  Draw_Current();
  if (Current().Has_Help()) Show_Help(target);
  screen_.Move_Cursor(Current().Cursor_Col, Current().Y);
}

}  // namespace fields
