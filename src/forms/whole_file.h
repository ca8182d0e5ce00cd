// A file that appears whole or not at all: its bytes go to a temporary file beside the target,
// are flushed to the disk, and only then does the temporary take the target's name, either in
// place of a file already there or only where there is none. A failure, or the object going
// before the file is in place, leaves no temporary file behind.
//
// Whoever writes one holds the signals from outside (HeldSignals) from before Write until the
// file is placed, so that a program ended meanwhile leaves no temporary file either.
#pragma once

#include <filesystem>
#include <string_view>

namespace forms {

class WholeFile {
 public:
  WholeFile() = default;
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;
  ~WholeFile();

  // Writes `bytes` to a new temporary file in `folder`, its name made from `name` (hidden, with
  // this process's number), and flushes it to the disk; the file gets `mode` (less the umask).
  // False with errno set.
  bool Write(const std::filesystem::path& folder, std::string_view name, std::string_view bytes,
             unsigned mode = 0666);

  // Gives the written file the name `target`, in place of any file of that name.
  bool Replace(const std::filesystem::path& target);
  // Gives the written file the name `target` only if no file has it: false with errno EEXIST
  // when one has, and the written file is kept for another name. Two processes placing files
  // under one name at once never both succeed.
  bool Place_New(const std::filesystem::path& target);

 private:
  void Discard();

  int fd_ = -1;
  std::filesystem::path path_;  // the temporary file, while there is one
};

}  // namespace forms
