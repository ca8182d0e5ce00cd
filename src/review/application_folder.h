// The application files of one folder, read without changing anything in it: every entry
// whose name ends in a form's suffix is opened read-only, never through a link that leads out of
// the folder, and checked against its form. Names that fit no kind are only counted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/application_form.h"

namespace review {

struct FileTime {
  std::int64_t seconds = 0;  // since 1970 UTC
  std::int32_t nanoseconds = 0;
  bool known = false;
  auto operator<=>(const FileTime&) const = default;
};

struct Application {
  std::string file_name;  // the name as the folder holds it (the host's bytes)
  const forms::ApplicationForm* form = nullptr;
  FileTime modified;
  // One answer per field (CP437) once the file was read; none when it could not be.
  std::vector<std::string> answers;
  std::vector<std::string> problems;  // plain ASCII words; none for a well-formed file

  bool Well_Formed() const { return problems.empty(); }
  int Answered() const;
  std::string_view Handle() const;  // line 1, or nothing
};

struct ApplicationFolder {
  std::vector<Application> applications;  // in the order of their names' bytes
  std::vector<std::string> left_out;      // names that fit no kind, likewise
};

// Reads the folder `directory`. Nothing when the folder itself cannot be opened; `error` then
// says why.
std::optional<ApplicationFolder> Read_Application_Folder(const std::string& directory,
                                                         std::string& error);

// "4 names that fit no kind of application were left out: a.txt, b.txt, old, x" (the first few).
std::string Left_Out_Line(const std::vector<std::string>& names);

}  // namespace review
