/*
 * Finds the installed texts from the program's real location; a failed lookup gives an empty path
 * or nothing, not an exception.
 */
#include "frontend/options/installed_files.h"

#include <system_error>

namespace frontend::options {

std::optional<std::filesystem::path> Installed_Text_Dir(
    const std::filesystem::path& program_folder) {
  if (program_folder.empty()) return std::nullopt;
  // /opt/lib/vkcappgen leads to /opt/share/vkcappgen; the dots are folded in the text, without
  // reading the disk.
  const std::filesystem::path shared =
      (program_folder / ".." / ".." / "share" / "vkcappgen").lexically_normal();
  std::error_code error;
  if (!std::filesystem::is_directory(shared, error)) return std::nullopt;
  return shared;
}

std::filesystem::path Own_Folder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self.parent_path();
}

}  // namespace frontend::options
