// Whether a file can be handed to the dynamic loader without hanging or crashing the program:
// the loader opens whatever it is given (a FIFO blocks it for as long as nobody writes) and maps
// a shared object's segments as its headers say, so one cut short ends the process with SIGBUS
// when the missing pages are touched.
#pragma once

#include <string>

namespace frontend::core {

// Empty when `path` is a regular file holding a whole ELF shared object of this machine's kind
// (every segment to be loaded inside the file); else what is wrong with it, in words.
std::string Module_File_Problem(const std::string& path);

}  // namespace frontend::core
