#include "info/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "info/text_lines.h"

namespace info {

namespace {

constexpr std::size_t Read_Piece_Bytes = 128 * 1024;

// Page-aligned: on some processors the kernel copies into a buffer off a page boundary several
// times more slowly (3.5 times for one 16 bytes off, on the machine where this was measured).
struct alignas(4096) ReadPiece {
  char bytes[Read_Piece_Bytes];
};

char Fold(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool Same_Ignoring_Case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

bool Is_Regular_File(const struct stat& st) {
  return S_ISREG(st.st_mode);
}

}  // namespace

std::optional<std::string> Find_In_Current_Directory(std::string_view name) {
  return Find_In_Directory(name, ".");
}

std::optional<std::string> Find_In_Directory(std::string_view name, const std::string& directory) {
  // The current directory's entries are named as they are; another directory's with its path.
  const auto in = [&](std::string_view entry) {
    return directory == "." ? std::string(entry) : directory + "/" + std::string(entry);
  };
  const std::string exact = in(name);
  struct stat st;
  if (lstat(exact.c_str(), &st) == 0) return exact;

  DIR* dir = opendir(directory.c_str());
  if (!dir) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view candidate(entry->d_name);
    if (Same_Ignoring_Case(candidate, name) && (!found || candidate < *found))
      found = std::string(candidate);
  }
  closedir(dir);
  if (!found) return std::nullopt;
  return in(*found);
}

LoadStatus Load_Text_File(const std::string& path, TextList& lines) {
  // Looked at before opening, so that no device is opened and no pipe waited on; looked at again
  // on the open descriptor, in case the name changed in between.
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !Is_Regular_File(st)) return LoadStatus::Not_Opened;
  const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return LoadStatus::Not_Opened;
  if (fstat(fd, &st) != 0 || !Is_Regular_File(st)) {
    close(fd);
    return LoadStatus::Not_Opened;
  }

  // The list reads its lines' characters from the file whenever they are shown, so it keeps the
  // file open until it goes.
  lines.Read_From(fd);
  bool memory_lasted = true;
  const auto on_line = [&](LinePlace line) {
    memory_lasted = lines.Append(line);
    return memory_lasted;
  };
  LineSplitter splitter;
  const auto piece = std::make_unique_for_overwrite<ReadPiece>();
  for (;;) {
    const ssize_t got = read(fd, piece->bytes, Read_Piece_Bytes);
    if (got < 0) {
      if (errno == EINTR) continue;
      return LoadStatus::Stopped_Early;  // what was read so far is shown, as when memory runs out
    }
    if (got == 0) {
      splitter.Finish(on_line);
      break;
    }
    if (!splitter.Feed(std::string_view(piece->bytes, static_cast<std::size_t>(got)), on_line))
      break;
  }
  return memory_lasted ? LoadStatus::All_Read : LoadStatus::Stopped_Early;
}

}  // namespace info
