// Opens a file only if it is a regular one: the name is looked at first, so that no device is
// opened and no FIFO waited on, and the descriptor again once open (opened without waiting), in
// case the name was swapped in between.
#pragma once

#include <sys/stat.h>

#include <string>

namespace host {

struct OpenedFile {
  int fd = -1;        // open for reading when the file is a regular one; else -1
  int error = 0;      // why it could not be opened or looked at (errno), if so
  struct stat st {};  // what the last look found
  bool Regular() const { return fd >= 0; }
};

OpenedFile Open_Regular_File(const std::string& path);

}  // namespace host
