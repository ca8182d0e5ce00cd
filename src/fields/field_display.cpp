// Drawing fields, the help row and the error beep.
#include <algorithm>

#include "fields/edit_run.h"
#include "fields/field_text.h"
#include "fields/mask.h"
#include "text/bounded.h"

namespace fields {

namespace {

constexpr unsigned Beep_Hz = 750;
constexpr long Beep_Ms = 150;

// The row strip under a help text: from its column through one cell past its end, kept on the
// screen. A text too long to centre starts at column 1.
int Help_Strip_End(const InputField& f) {
  return std::min<int>(f.Help_X + static_cast<int>(f.Help_Text.size()),
                       screen::TextScreen::Columns);
}

}  // namespace

void EditRun::Draw_Field(std::uint8_t id, Colour fore, Colour back) {
  const InputField& f = table_.Field(id);
  screen_.Put_Text(f.X, f.Y, fore, back, Merge_Mask(f.text, f.mask, table_.Pad_Char));
}

void EditRun::Draw_Current() {
  Draw_Field(table_.Current_Field, table_.current_fore, table_.current_back);
}

void EditRun::Reload_Field(std::uint8_t id) {
  InputField& f = table_.Field(id);
  if (f.Bound_String) f.text = text::Cut(*f.Bound_String, Max_Text);
  Place_Cursor_At_End(f);
  Draw_Field(id, table_.other_fore, table_.other_back);
}

void EditRun::Reload_All() {
  for (std::uint8_t id = 1; id <= table_.Field_Count; ++id) Reload_Field(id);
  table_.Fields_Shown = true;
}

void EditRun::Show_Help(std::uint8_t id) {
  InputField& f = table_.Field(id);
  if (f.Help_X == 0) {
    const int centred = (screen::TextScreen::Columns - static_cast<int>(f.Help_Text.size())) / 2;
    f.Help_X = static_cast<std::uint8_t>(std::max(1, centred));
  }
  screen_.Save_Area(f.Help_X, f.Help_Y, Help_Strip_End(f), f.Help_Y, help_save_);
  screen_.Put_Text(f.Help_X, f.Help_Y, table_.help_fore, table_.help_back, f.Help_Text);
}

void EditRun::Hide_Help(std::uint8_t id) {
  const InputField& f = table_.Field(id);
  screen_.Restore_Area(f.Help_X, f.Help_Y, Help_Strip_End(f), f.Help_Y, help_save_);
}

void EditRun::Beep() {
  if (!table_.Beep_On_Error) return;
  screen_.Beep(Beep_Hz, Beep_Ms);
}

}  // namespace fields
