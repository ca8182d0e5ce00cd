#include "shell/saved_files.h"

#include <algorithm>
#include <system_error>

namespace shell {

void SavedFiles::Add(const std::filesystem::path& file) {
  // Made absolute now: the folder is named as it was when the file was saved.
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(file, error);
  if (error) full = file;
  full = full.lexically_normal();
  SavedFile saved{full.filename().string(), full.parent_path()};
  const auto same = [&](const SavedFile& f) {
    return f.name == saved.name && f.folder == saved.folder;
  };
  if (std::none_of(files_.begin(), files_.end(), same)) files_.push_back(std::move(saved));
}

std::string Saved_Line(const SavedFile& file) {
  return "vkcappgen: saved " + file.name + " in " + file.folder.string();
}

}  // namespace shell
