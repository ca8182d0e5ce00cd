#include "forms/application_file.h"

#include <cerrno>
#include <string_view>
#include <system_error>

#include "forms/whole_file.h"
#include "host/held_signals.h"
#include "text/cp437.h"

namespace forms {

namespace {

constexpr std::string_view Line_End = "\r\n";
// What a DOS file system cannot hold besides the control characters.
constexpr std::string_view Refused_Characters = "\"*+,/:;<=>?[\\]|";
// A folder with this many files of one name is not a board's upload folder any more.
constexpr int Most_Marks = 9999;

std::string Plain_Reason(int error) {
  return std::generic_category().message(error) + ".";
}

std::string Handle_Of(std::span<const std::string> answers) {
  return answers.empty() ? "" : answers[0];
}

// The host's path of a CP437 name: the handle's characters as their Unicode forms.
std::filesystem::path Host_Path(const std::filesystem::path& directory, std::string_view name) {
  return directory / text::Cp437_To_Utf8(name);
}

std::optional<SaveFailure> Refusal(const ApplicationForm& form, const std::string& name) {
  const std::string_view prefix =
      std::string_view(name).substr(0, name.size() - form.suffix.size());
  if (auto refused = Unacceptable_Name(prefix)) return SaveFailure{name, *refused};
  return std::nullopt;
}

}  // namespace

std::string Application_File_Name(const ApplicationForm& form, std::string_view handle) {
  std::string prefix;
  for (char c : handle) {
    if (c == ' ') continue;
    if (prefix.size() == form.prefix_length) break;
    prefix += c;
  }
  if (prefix.empty()) prefix = "_";
  if (prefix[0] == '-') prefix[0] = '_';
  return prefix + std::string(form.suffix);
}

std::string Marked_File_Name(const ApplicationForm& form, std::string_view name, int number) {
  const std::size_t at = name.size() - form.suffix.size();
  std::string marked(name.substr(0, at));
  marked += '~';
  marked += std::to_string(number);
  marked += name.substr(at);
  return marked;
}

std::filesystem::path Application_File_Path(const ApplicationForm& form,
                                            std::span<const std::string> answers,
                                            const std::filesystem::path& directory) {
  return Host_Path(directory, Application_File_Name(form, Handle_Of(answers)));
}

std::optional<std::string> Unacceptable_Name(std::string_view prefix) {
  // On the host such a name would also be a hidden file, which the board's sysop would miss.
  if (prefix.starts_with('.')) return "A file name cannot start with a dot.";
  for (char c : prefix) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127)
      return "A file name cannot hold the control character " + std::to_string(code) + ".";
    if (Refused_Characters.find(c) != std::string_view::npos)
      return std::string("A file name cannot hold the character \"") + c + "\".";
  }
  return std::nullopt;
}

std::string Application_File_Content(std::span<const std::string> answers) {
  std::string content;
  for (const std::string& answer : answers) {
    content += answer;
    content += Line_End;
  }
  return content;
}

std::optional<SaveFailure> Write_Application_File(const ApplicationForm& form,
                                                  std::span<const std::string> answers,
                                                  const std::filesystem::path& directory) {
  const auto saved = UploadFolder(directory).Save(form, answers);
  if (const auto* failure = std::get_if<SaveFailure>(&saved)) return *failure;
  return std::nullopt;
}

std::variant<std::filesystem::path, SaveFailure> UploadFolder::Save(
    const ApplicationForm& form, std::span<const std::string> answers) {
  const std::string name = Application_File_Name(form, Handle_Of(answers));
  if (auto refused = Refusal(form, name)) return *refused;
  const std::filesystem::path target = Host_Path(directory_, name);

  // A signal that ends the program takes effect once the temporary file is in place or removed,
  // never in between, where it would stay behind.
  const host::HeldSignals hold;
  WholeFile file;
  if (!file.Write(directory_, target.filename().string(), Application_File_Content(answers)))
    return SaveFailure{name, Plain_Reason(errno)};

  const auto own = own_.find(target);
  if (others_ == Others::Replace || own != own_.end()) {
    const std::filesystem::path& place = own != own_.end() ? own->second : target;
    if (!file.Replace(place)) return SaveFailure{name, Plain_Reason(errno)};
    return place;
  }
  for (int number = 1; number <= Most_Marks; ++number) {
    const std::filesystem::path place =
        number == 1 ? target : Host_Path(directory_, Marked_File_Name(form, name, number));
    if (file.Place_New(place)) {
      own_.emplace(target, place);
      return place;
    }
    if (errno != EEXIST) return SaveFailure{name, Plain_Reason(errno)};
  }
  return SaveFailure{name, Plain_Reason(EEXIST)};
}

}  // namespace forms
