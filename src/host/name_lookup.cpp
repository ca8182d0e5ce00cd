/*
 * Tries the exact name with one lstat and, only if that fails, scans the directory for a match.
 */
#include "host/name_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include "text/ascii_case.h"

namespace host {

std::optional<std::string> Find_Ignoring_Case(const std::string& directory, std::string_view name) {
  struct stat st;
  if (::lstat((directory + "/" + std::string(name)).c_str(), &st) == 0) return std::string(name);
  DIR* dir = ::opendir(directory.c_str());
  if (!dir) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view candidate(entry->d_name);
    // With README and Readme both listed, README wins, as 'E' sorts before 'e'.
    if (text::Same_Ignoring_Case(candidate, name) && (!found || candidate < *found))
      found = std::string(candidate);
  }
  ::closedir(dir);
  return found;
}

}  // namespace host
