// The application files saved in one run, so that every front-end can name them when the
// program ends: the terminal below the exit picture, the door to its caller, the web page in
// its list.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace shell {

struct SavedFile {
  std::string name;              // as the host's file system holds it (UTF-8)
  std::filesystem::path folder;  // absolute
};

class SavedFiles {
 public:
  // Notes a file just saved; a file saved again in the same run is named once.
  void Add(const std::filesystem::path& file);
  const std::vector<SavedFile>& Files() const { return files_; }
  bool Empty() const { return files_.empty(); }

 private:
  std::vector<SavedFile> files_;
};

// "vkcappgen: saved ZipZ-cod.vkc in /home/zip", in UTF-8.
std::string Saved_Line(const SavedFile& file);

}  // namespace shell
