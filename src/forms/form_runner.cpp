#include "forms/form_runner.h"

#include <exception>
#include <string>
#include <vector>

#include "forms/file_error.h"
#include "text/cp437.h"

namespace forms {

namespace {

constexpr std::uint8_t Help_Row = 24;
constexpr std::uint8_t Centred = 0;  // help column 0: the editor centres the text

}  // namespace

FormRunner::FormRunner(screen::TextScreen& screen, screen::Console& console,
                       screen::KeyReader& keys, fields::FieldEditor& fields,
                       std::filesystem::path directory)
    : screen_(screen),
      console_(console),
      keys_(keys),
      fields_(fields),
      folder_(std::move(directory)) {}

void FormRunner::Write_Status_Line(bool draft_back) {
  screen_.Put_Text(1, 25, 11, 3, "[ESC] QUiT TO MAiN  [F1] HELP  [F10] SAVE ");
  screen_.Put_Text(43, 25, 0, 3, "│"_cp437v);
  if (draft_back)
    screen_.Put_Text(44, 25, 15, 3, Draft_Back_Text);
  else
    screen_.Put_Text(44, 25, 11, 3, "    Press F1 to see Editing Keys     ");
}

FormRunner::DraftKeeper::DraftKeeper(const FormRunner& runner, const ApplicationForm& form,
                                     const std::vector<std::string>& answers)
    : runner_(runner), form_(form), answers_(answers), unwinding_(std::uncaught_exceptions()) {}

FormRunner::DraftKeeper::~DraftKeeper() {
  // Only a program that ends while the form is open; a form left by F10 or Esc has ended its
  // draft already.
  if (!runner_.drafts_ || std::uncaught_exceptions() <= unwinding_) return;
  std::vector<std::string> answers = answers_;
  // The editor's own copies hold the field being typed in, not yet handed back.
  const fields::FieldTable& table = runner_.fields_.Table(Form_Table);
  if (table.Fields_Created && table.fields.size() >= answers.size())
    for (std::size_t i = 0; i < answers.size(); ++i) answers[i] = table.fields[i].text;
  runner_.drafts_->Keep(form_, answers);
}

void FormRunner::Run_Form(const ApplicationForm& form) {
  const auto count = static_cast<std::uint8_t>(form.fields.size());
  std::vector<std::string> answers(count);
  std::optional<std::vector<std::string>> kept;
  if (drafts_) kept = drafts_->Load(form);
  if (kept) answers = std::move(*kept);
  console_.Clr_Scr();
  fields_.Activate_Table(Form_Table);
  fields_.Set_Field_Hook([this](screen::KeyCode& key, std::uint8_t& id, std::uint8_t& refresh) {
    Form_Key_Hook(key, id, refresh);
  });
  fields_.Create_Fields(count);
  fields_.Set_Field_Colours(15, 1, 11, 0, 15, 0);
  screen_.Show_Image(form.backdrop);
  Write_Status_Line(kept.has_value());
  for (const FormField& f : form.fields) {
    // Every field leads back to the one before and on to the next, wrapping at both ends.
    const auto id = static_cast<std::uint8_t>(f.id);
    const auto previous = static_cast<std::uint8_t>(id == 1 ? count : id - 1);
    const auto next = static_cast<std::uint8_t>(id == count ? 1 : id + 1);
    fields_.Add_Field(id, previous, next, previous, next, static_cast<std::uint8_t>(f.column),
                      static_cast<std::uint8_t>(f.row));
    fields_.Add_Message(id, Centred, Help_Row, f.help);
    fields_.Bind_String(id, answers[id - 1], f.mask);
  }

  const DraftKeeper keeper(*this, form, answers);
  for (;;) {
    fields_.Edit_Fields(1);
    if (fields_.Exit_Key() != screen::key::F10) {  // Esc: the answers are dropped
      if (drafts_) drafts_->Drop(form);
      return;
    }
    const auto saved = folder_.Save(form, answers);
    if (const auto* file = std::get_if<std::filesystem::path>(&saved)) {
      if (drafts_) drafts_->Drop(form);
      if (saved_) saved_(*file);
      break;
    }
    // Nothing typed is lost: the applicant can mend the handle and save again.
    const SaveFailure& failure = std::get<SaveFailure>(saved);
    if (file_error_) {
      file_error_(failure.file, failure.reason);
    } else {
      Show_File_Error(screen_, keys_, failure.file, failure.reason);
    }
  }
  fields_.Activate_Table(Menu_Table);
}

void FormRunner::Form_Key_Hook(screen::KeyCode& key, std::uint8_t& field_id,
                               std::uint8_t& refresh) {
  (void)field_id;
  (void)refresh;
  if (key != screen::key::F1 || fields_.HotkeyContext() != Form_Table) return;
  if (editor_help_) editor_help_();
  key = 0;
}

}  // namespace forms
