// Runs one application form: sets up field table 2 from the form's record, draws the backdrop
// and status line, lets the applicant edit, and on F10 saves the application file. A failed
// save is shown and the applicant is back in the form with every answer kept.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "fields/field_editor.h"
#include "forms/application_file.h"
#include "forms/application_form.h"
#include "forms/drafts.h"
#include "screen/console.h"
#include "screen/key_reader.h"
#include "screen/text_screen.h"

namespace forms {

inline constexpr std::uint8_t Form_Table = 2;
inline constexpr std::uint8_t Menu_Table = 1;
// The right of the status line, when a form opens with the answers of a call that ended.
inline constexpr std::string_view Draft_Back_Text = " Your answers of last time are back  ";

class FormRunner {
 public:
  // `directory` is where files are saved: the current one, except in tests.
  FormRunner(screen::TextScreen& screen, screen::Console& console, screen::KeyReader& keys,
             fields::FieldEditor& fields, std::filesystem::path directory = ".");

  // What F1 shows inside a form; until it is set F1 does nothing there.
  void Set_Editor_Help(std::function<void()> show) { editor_help_ = std::move(show); }
  // What a failed save shows, given the file's name and the reason; until it is set a plain box
  // drawn here says it.
  using FileErrorBox = std::function<void(std::string_view file, std::string_view reason)>;
  void Set_File_Error(FileErrorBox show) { file_error_ = std::move(show); }
  // Told the path of every file saved, once it is complete.
  using SavedHook = std::function<void(const std::filesystem::path& file)>;
  void Set_Saved(SavedHook saved) { saved_ = std::move(saved); }
  // What a save does with a file of the same name that this run did not save (replaces it,
  // until this is set).
  void Set_Others_Files(UploadFolder::Others others) { folder_.Set_Others(others); }
  // Keeps the answers of a form the program ends in (a door's caller's dropped line), and
  // brings them back when the same kind of form opens again; F10 and Esc end a draft.
  void Set_Drafts(Drafts drafts) { drafts_.emplace(std::move(drafts)); }

  void Run_Form(const ApplicationForm& form);
  // Table 2's key procedure: F1 while a form is edited opens the editor help and is then
  // swallowed; every other key passes unchanged.
  void Form_Key_Hook(screen::KeyCode& key, std::uint8_t& field_id, std::uint8_t& refresh);

 private:
  void Write_Status_Line(bool draft_back);

  screen::TextScreen& screen_;
  screen::Console& console_;
  screen::KeyReader& keys_;
  fields::FieldEditor& fields_;
  // Keeps the form's answers as a draft when the program ends while the form is open.
  class DraftKeeper {
   public:
    DraftKeeper(const FormRunner& runner, const ApplicationForm& form,
                const std::vector<std::string>& answers);
    ~DraftKeeper();
    DraftKeeper(const DraftKeeper&) = delete;
    DraftKeeper& operator=(const DraftKeeper&) = delete;

   private:
    const FormRunner& runner_;
    const ApplicationForm& form_;
    const std::vector<std::string>& answers_;
    int unwinding_;
  };

  UploadFolder folder_;
  std::optional<Drafts> drafts_;
  std::function<void()> editor_help_;
  FileErrorBox file_error_;
  SavedHook saved_;
};

}  // namespace forms
