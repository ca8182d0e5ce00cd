// A model of what an application form must hold after each key: the fields' texts and cursors,
// the current field and the insert state, worked out from the keys alone as the field editor's
// rules say. The soak compares it with the real editor at every step and with every saved file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "forms/application_form.h"
#include "pc/keyboard.h"
#include "screen/key_codes.h"

namespace soak {

// A KeyCode as the keyboard service reads it, and whether it counts as an extended key.
struct ReadCode {
  screen::KeyCode code;
  bool extended;
};

// What the keyboard service makes of one BIOS word: a typed character, 128 + the scan code of
// an extended key (scan + 6 above 127), or nothing for the scan codes it drops.
std::optional<ReadCode> Code_Of_Word(pc::KeyWord word);

// What one key did to the form, for the driver that must know what comes next.
enum class FormOutcome {
  Stays,         // the form goes on
  Opens_Help,    // F1: the editor help box opens over the form
  Asks_Erase,    // Alt-E: the next key answers the confirmation line
  Saves,         // F10 with a name the file system takes: the file is written, the form ends
  Save_Refused,  // F10 with a name that cannot be a file name: the error box, then field 1
  Leaves,        // Esc or the right button: nothing is written, the form ends
};

struct ModelField {
  std::string text;
  int pos = 1;  // 1-based index of the character under the cursor
  int width = 0;
  int column = 0, row = 0;
};

class FormModel {
 public:
  // A fresh opening of `form`; the insert state carries over from the form before.
  FormModel(const forms::ApplicationForm& form, bool insert_mode);

  // One KeyCode as the editing run reads it; `extended` as the keyboard service reports it.
  FormOutcome Key(screen::KeyCode code, bool extended);
  // The key that answered the Alt-E line.
  void Erase_Answer(screen::KeyCode code);
  // After the error box of a refused save: the editing run starts again in field 1.
  void Restart_After_Refusal() { current_ = 1; }

  const forms::ApplicationForm& Form() const { return *form_; }
  const std::vector<ModelField>& Fields() const { return fields_; }
  int Current() const { return current_; }
  bool Insert_Mode() const { return insert_; }
  // The file the answers go to, CP437, and what it must hold.
  std::string File_Name() const;
  std::string File_Content() const;
  // Whether the file system can take that name (no leading dot, no control characters and none
  // of the characters a DOS name refuses in the handle's part).
  bool Name_Acceptable() const;

 private:
  ModelField& Cur() { return fields_[static_cast<std::size_t>(current_ - 1)]; }
  void Go_To(int id) { current_ = id; }
  int Next() const { return current_ == Count() ? 1 : current_ + 1; }
  int Previous() const { return current_ == 1 ? Count() : current_ - 1; }
  int Count() const { return static_cast<int>(fields_.size()); }
  void Cursor_Right();
  void Type(std::uint8_t c);

  const forms::ApplicationForm* form_;
  std::vector<ModelField> fields_;
  int current_ = 1;
  bool insert_;
};

}  // namespace soak
