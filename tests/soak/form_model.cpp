/*
 * Predicts what a form does with a key without drawing anything. A key word is turned into a code,
 * Key applies the code to the current field, and the outcome tells the caller what must follow:
 * after Asks_Erase the answer goes to Erase_Answer, and after Saves the expected file comes from
 * File_Name and File_Content. In each field the cursor position counts from 1 and stays within the
 * width and at most one past the text, which the edits rely on when they index the text.
 */
#include "soak/form_model.h"

#include <algorithm>
#include <string_view>

namespace soak {

namespace k = screen::key;

std::optional<ReadCode> Code_Of_Word(pc::KeyWord word) {
  // 0xE0 with a scan code marks an extended key, but 0xE0 with scan 0 is the character itself.
  const bool extended = word.character == 0 || (word.character == 0xE0 && word.scan != 0);
  if (!extended) return ReadCode{word.character, false};
  const int s = word.scan;
  const bool passed = (s >= 15 && s <= 25) || (s >= 30 && s <= 38) || (s >= 44 && s <= 50) ||
                      (s >= 59 && s <= 68) || (s >= 71 && s <= 73) || s == 75 || s == 77 ||
                      (s >= 79 && s <= 127);
  // Scan 59, which is F1, becomes 187, and the highest scan passed, 127, becomes 255.
  if (passed) return ReadCode{static_cast<screen::KeyCode>(128 + s), true};
  // Adding 128 to these would go past 255, so they are shifted by 6: 133 becomes 139. Scans in
  // neither range give no code at all.
  if (s >= 128 && s <= 140) return ReadCode{static_cast<screen::KeyCode>(s + 6), true};
  return std::nullopt;
}

// Keeps a pointer to the form, which must outlive the model. A field's width is the length of its
// mask.
FormModel::FormModel(const forms::ApplicationForm& form, bool insert_mode)
    : form_(&form), insert_(insert_mode) {
  for (const forms::FormField& f : form.fields)
    fields_.push_back({"", 1, static_cast<int>(f.mask.size()), f.column, f.row});
}

void FormModel::Cursor_Right() {
  ModelField& f = Cur();
  // With "Zip" in a wider field the cursor stops at 4, just after the text; in a full field it
  // stays on the last cell.
  if (f.pos <= static_cast<int>(f.text.size()) && f.pos < f.width) ++f.pos;
}

void FormModel::Type(std::uint8_t c) {
  ModelField& f = Cur();
  const auto at = static_cast<std::size_t>(f.pos - 1);
  const auto len = static_cast<int>(f.text.size());
  if (insert_) {
    if (len < f.width) {
      f.text.insert(at, 1, static_cast<char>(c));
      Cursor_Right();
    } else if (f.width == 1) {
      // A full field of width 1 takes the new character in place of the old one, even in insert
      // mode.
      f.text = std::string(1, static_cast<char>(c));
    }
    return;  // a full field beeps
  }
  // Typing over "Zip" at position 2 with 'a' gives "Zap" and position 3; behind the text there is
  // nothing to erase and the character is added.
  if (at < f.text.size()) f.text.erase(at, 1);
  f.text.insert(at, 1, static_cast<char>(c));
  Cursor_Right();
}

FormOutcome FormModel::Key(screen::KeyCode code, bool extended) {
  // The form's own key procedure sees the code first: F1's code opens the help, typed or not.
  if (code == k::F1) return FormOutcome::Opens_Help;
  if (code == k::F10) return Name_Acceptable() ? FormOutcome::Saves : FormOutcome::Save_Refused;
  ModelField& f = Cur();
  const auto len = static_cast<int>(f.text.size());
  if (extended) {
    switch (code) {
      case k::Up:
      case k::Mouse_Up:
        Go_To(Previous());
        break;
      case k::Down:
      case k::Mouse_Down:
        Go_To(Next());
        break;
      case k::Shift_Tab:
      case k::Ctrl_Left:
      case k::Mouse_Left:
        Go_To(Previous());
        break;
      case k::Ctrl_Right:
      case k::Mouse_Right:
      case k::Mouse_Left_Button:
        Go_To(Next());
        break;
      case k::Mouse_Right_Button:
        return FormOutcome::Leaves;
      case k::Left:
        if (f.pos > 1) --f.pos;
        break;
      case k::Right:
        Cursor_Right();
        break;
      case k::Home:
        f.pos = 1;
        break;
      case k::End:
        // Goes behind the last character, or onto it when the field is full.
        f.pos = len == 0 ? 1 : std::min(len + 1, f.width);
        break;
      case k::Del:
        if (f.pos <= len) f.text.erase(static_cast<std::size_t>(f.pos - 1), 1);
        break;
      case k::Ins:
        insert_ = !insert_;
        break;
      case k::Alt_D:
        f.text.clear();
        f.pos = 1;
        break;
      case k::Alt_E:
        // Nothing is cleared yet; the fields change when the answer arrives.
        return FormOutcome::Asks_Erase;
      default:
        break;  // beeps
    }
    return FormOutcome::Stays;
  }
  switch (code) {
    case k::Esc:
      return FormOutcome::Leaves;
    case k::BackSpace:
      if (f.pos > 1) {
        // The cursor moves first, so the index below is that of the character to its left.
        --f.pos;
        f.text.erase(static_cast<std::size_t>(f.pos - 1), 1);
      }
      break;
    case k::Tab:
    case k::Enter:
      Go_To(Next());
      break;
    default:
      if (code >= 32) Type(code);
      break;  // other control characters are ignored
  }
  return FormOutcome::Stays;
}

void FormModel::Erase_Answer(screen::KeyCode code) {
  if (code != 'y' && code != 'Y') return;
  for (ModelField& f : fields_) {
    f.text.clear();
    f.pos = 1;
  }
  current_ = 1;
}

// Spaces are skipped and do not count towards the prefix length: with a length of 5, "Zip Zap"
// gives "ZipZa". An empty prefix becomes "_", and a leading dash is replaced, so "-ab" gives
// "_ab".
std::string FormModel::File_Name() const {
  std::string prefix;
  for (char c : fields_[0].text)
    if (c != ' ' && prefix.size() < form_->prefix_length) prefix += c;
  // No name may look like an option.
  if (prefix.empty() || prefix[0] == '-') prefix = "_" + prefix.substr(prefix.empty() ? 0 : 1);
  return prefix + std::string(form_->suffix);
}

bool FormModel::Name_Acceptable() const {
  constexpr std::string_view Refused = "\"*+,/:;<=>?[\\]|";
  const std::string name = File_Name();
  if (name.starts_with('.')) return false;
  // The form's own suffix is left out, so the test covers what was typed.
  for (char c : std::string_view(name).substr(0, name.size() - form_->suffix.size())) {
    // Where char is signed, CP437 letters above 127 would be negative and refused as control
    // characters without this cast.
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127 || Refused.find(c) != std::string_view::npos) return false;
  }
  return true;
}

std::string FormModel::File_Content() const {
  std::string content;
  // An empty field still gives its line end, so a line's number tells its field.
  for (const ModelField& f : fields_) content += f.text + "\r\n";
  return content;
}

}  // namespace soak
