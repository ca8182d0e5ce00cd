// The program's version as every screen and --version show it: the build's own version number,
// followed by α, the mark of a version still being completed.
#pragma once

#include <string>
#include <string_view>

#include "text/cp437.h"
#include "text/version_number.h"

namespace text {

// "0.15α" in code page 437, for the screens.
inline std::string Version_Cp437() {
  return std::string(Version_Number) + "α"_cp437;
}
// "0.15α" in UTF-8, for the host.
inline std::string Version_Utf8() {
  return std::string(Version_Number) + "α";
}

}  // namespace text
