// The application file: one answer per line, CR LF after each, named from the handle and the
// form's suffix. The handle comes from outside, so a name that a DOS file system would refuse
// is refused here too, and the file is written under a temporary name and renamed into place:
// an existing file is either kept or wholly replaced, and a failed save leaves nothing behind.
// Signals from outside wait until the temporary file is renamed or removed, so a program ended
// during a save leaves no temporary file either.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "forms/application_form.h"

namespace forms {

// The file name as CP437 text: the handle without its blanks, its first characters, the suffix.
// A name never starts with "-", which every command would take for an option: where it would
// (an empty or all-blank handle, or one that starts with "-"), "_" stands first instead, in
// place of the "-" of the handle or in front of the suffix's.
std::string Application_File_Name(const ApplicationForm& form, std::string_view handle);

// The name with a mark that tells it from other files of the same name: "~" and the number just
// before the suffix, "ZipZ~2-cod.vkc" for the second, so it still ends in the form's suffix.
std::string Marked_File_Name(const ApplicationForm& form, std::string_view name, int number);

// Where the file of these answers goes in `directory`, named as the host's file system holds it.
std::filesystem::path Application_File_Path(const ApplicationForm& form,
                                            std::span<const std::string> answers,
                                            const std::filesystem::path& directory);

// Why a name cannot be a file name, or nothing when it can: the handle's part may not start with
// a dot, nor hold a control character or one of  " * + , / : ; < = > ? [ \ ] |
std::optional<std::string> Unacceptable_Name(std::string_view prefix);

// The bytes of the file: every answer followed by CR LF.
std::string Application_File_Content(std::span<const std::string> answers);

struct SaveFailure {
  std::string file;    // the name as the applicant would read it (CP437)
  std::string reason;  // in plain words, CP437
};

// Writes the file in `directory` (the current one when the program runs). Returns nothing when
// it was written and closed, otherwise what went wrong.
std::optional<SaveFailure> Write_Application_File(const ApplicationForm& form,
                                                  std::span<const std::string> answers,
                                                  const std::filesystem::path& directory = ".");

// The folder a run saves its application files in, and what a save does with a file already
// there under the same name. Replace: the file is replaced (one applicant at the machine).
// Keep: the files of others stay (callers of a board, who share its upload folder), and the new
// one takes the first marked name that is free; the run's own file of that name, saved earlier,
// is still replaced.
class UploadFolder {
 public:
  enum class Others { Replace, Keep };
  explicit UploadFolder(std::filesystem::path directory = ".", Others others = Others::Replace)
      : directory_(std::move(directory)), others_(others) {}

  void Set_Others(Others others) { others_ = others; }
  const std::filesystem::path& Directory() const { return directory_; }

  // Saves the file: where it was written, or what went wrong.
  std::variant<std::filesystem::path, SaveFailure> Save(const ApplicationForm& form,
                                                        std::span<const std::string> answers);

 private:
  std::filesystem::path directory_;
  Others others_;
  std::map<std::filesystem::path, std::filesystem::path> own_;  // name's path -> written path
};

}  // namespace forms
