// Storing answers, Alt-D, Alt-E and Ins.
#include "fields/edit_run.h"
#include "fields/field_text.h"
#include "screen/prompt.h"

namespace fields {

namespace {

constexpr std::string_view Erase_Question = "Erase all entries!  Are you sure? (Y/N)";

// The question centred in a full row of blanks.
std::string Erase_Line() {
  constexpr int Columns = screen::TextScreen::Columns;
  // On an 80-column row the 39 characters get (80 - 39) / 2 = 20 blanks before them and 21 after.
  const int before = (Columns - static_cast<int>(Erase_Question.size())) / 2;
  std::string line(static_cast<std::size_t>(before), ' ');
  line += Erase_Question;
  line.resize(Columns, ' ');
  return line;
}

}  // namespace

// A field without a bound string keeps its answer only in its own text.
void EditRun::Store(std::uint8_t id) {
  InputField& f = table_.Field(id);
  if (f.Bound_String) *f.Bound_String = f.text;
}

// Empties the bound string at once, without waiting for the field to be left. Drawing is left to
// the caller.
void EditRun::Clear_Field(std::uint8_t id) {
  InputField& f = table_.Field(id);
  f.text.clear();
  Store(id);
  Place_Cursor_At_End(f);
}

void EditRun::Erase_All() {
  Beep();
  const KeyCode answer = screen::Prompt_Line(screen_, keys_, 1, table_.Prompt_Row, table_.help_fore,
                                             table_.help_back, Erase_Line());
  if (answer != 'Y' && answer != 'y') return;
  // The bound strings must be emptied before Reload_All, which copies them back into the fields.
  for (std::uint8_t id = 1; id <= table_.Field_Count; ++id) Clear_Field(id);
  Reload_All();
  // The old help is hidden while its field is still current, before field 1's help reuses the save
  // buffer.
  if (Current().Has_Help()) Hide_Help(table_.Current_Field);
  table_.Current_Field = 1;
  if (Current().Has_Help()) Show_Help(1);
}

void EditRun::Set_Cursor_Shape() {
  if (table_.Insert_Mode)
    screen_.Cursor_Underline();
  else
    screen_.Cursor_Block();
}

void EditRun::Switch_Insert_Mode() {
  table_.Insert_Mode = !table_.Insert_Mode;
  Set_Cursor_Shape();
}

}  // namespace fields
