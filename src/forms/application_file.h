// The application file: one answer per line, CR LF after each, named from the handle and the
// form's suffix. The handle comes from outside, so a name that a DOS file system would refuse
// is refused here too, and the file is written under a temporary name and renamed into place:
// an existing file is either kept or wholly replaced, and a failed save leaves nothing behind.
// Signals from outside wait until the temporary file is renamed or removed, so a program ended
// during a save leaves no temporary file either.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "forms/application_form.h"

namespace forms {

// The file name as CP437 text: the handle without its blanks, its first characters, the suffix.
std::string Application_File_Name(const ApplicationForm& form, std::string_view handle);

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

}  // namespace forms
