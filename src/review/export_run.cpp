/*
 * Reads the folder, builds the whole export text in memory and writes it in one go, so a folder
 * that cannot be read leaves the output empty.
 */
#include "review/export_run.h"

#include <cerrno>
#include <cstring>

#include "review/application_folder.h"
#include "review/export_text.h"

namespace review {

int Run_Export(const std::string& directory, ExportFormat format, std::FILE* out, std::FILE* err) {
  std::string error;
  const std::optional<ApplicationFolder> folder = Read_Application_Folder(directory, error);
  if (!folder) {
    std::fprintf(err, "vkcappgen: --export %s\n", error.c_str());
    return 2;
  }
  if (!folder->left_out.empty())
    std::fprintf(err, "vkcappgen: %s\n", Name_Utf8(Left_Out_Line(folder->left_out)).c_str());
  const std::string text = format == ExportFormat::Csv ? Csv_Text(folder->applications)
                                                       : Json_Text(folder->applications);
  // Cleared so that a failure that sets no errno is reported as EIO, not as some older error.
  errno = 0;
  // The flush matters: buffered bytes may fail only when they reach the file.
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
    std::fprintf(err, "vkcappgen: cannot write to standard output: %s\n",
                 std::strerror(errno ? errno : EIO));
    return 1;
  }
  return 0;
}

}  // namespace review
