#include "info/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "host/name_lookup.h"
#include "host/regular_file.h"
#include "info/text_lines.h"
#include "info/text_pieces.h"
#include "info/text_read_buffer.h"

namespace info {

std::optional<std::string> Find_In_Current_Directory(std::string_view name) {
  return Find_In_Directory(name, ".");
}

std::optional<std::string> Find_In_Directory(std::string_view name, const std::string& directory) {
  // The current directory's entries are named as they are; another directory's with its path.
  const auto in = [&](std::string_view entry) {
    return directory == "." ? std::string(entry) : directory + "/" + std::string(entry);
  };
  const std::optional<std::string> found = host::Find_Ignoring_Case(directory, name);
  if (!found) return std::nullopt;
  return in(*found);
}

LoadStatus Load_Text_File(const std::string& path, TextList& lines, const ReadPlan& plan,
                          const std::function<void()>& meanwhile) {
  // Looked at before opening, so that no device is opened and no pipe waited on; looked at again
  // on the open descriptor, in case the name changed in between.
  const host::OpenedFile file = host::Open_Regular_File(path);
  if (!file.Regular()) return LoadStatus::Not_Opened;
  const int fd = file.fd;
  const struct stat& st = file.st;

  // The list reads its lines' characters from the file whenever they are shown, so it keeps the
  // file open until it goes.
  lines.Read_From(fd);
  bool memory_lasted = true;
  const auto on_line = [&](LinePlace line) {
    memory_lasted = lines.Append(line);
    return memory_lasted;
  };
  LineSplitter splitter;
  const auto done = [&] {
    return memory_lasted ? LoadStatus::All_Read : LoadStatus::Stopped_Early;
  };
  const auto between_pieces = [&] {
    if (meanwhile) meanwhile();
  };

  // What the file held when opened is read, and no more: one that keeps growing would otherwise
  // be read for ever. A long file is read on a few threads; the rest of it, or a short one, here.
  auto at = std::uint64_t{0};
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (size >= plan.parallel_from_bytes) {
    // Stopped however the reading ends, `meanwhile` throwing included.
    struct Expecting {
      explicit Expecting(TextList& expecting) : list(expecting) { list.Start_Expecting(); }
      ~Expecting() { list.Stop_Expecting(); }
      Expecting(const Expecting&) = delete;
      Expecting& operator=(const Expecting&) = delete;
      TextList& list;
    };
    std::optional<Expecting> expecting(std::in_place, lines);
    const PiecesRead read = Read_Pieces(
        fd, size, plan.pieces,
        [&](const ScannedPiece& piece) {
          const bool more = splitter.Take(piece, on_line);
          between_pieces();
          return more;
        },
        [&](const ScannedPiece& piece) { lines.Expect_Lines(piece.stops.size()); });
    expecting.reset();
    if (read.stopped) return done();
    if (read.failed) return LoadStatus::Stopped_Early;
    at = read.end;
  }
  const auto buffer = New_Read_Buffer();
  while (at < size) {
    const auto want =
        static_cast<std::size_t>(std::min<std::uint64_t>(Read_Buffer_Bytes, size - at));
    const ssize_t got = pread(fd, buffer->bytes, want, static_cast<off_t>(at));
    if (got < 0) {
      if (errno == EINTR) continue;
      return LoadStatus::Stopped_Early;  // what was read so far is shown, as when memory runs out
    }
    if (got == 0) break;  // cut short since it was opened
    at += static_cast<std::uint64_t>(got);
    if (!splitter.Feed(std::string_view(buffer->bytes, static_cast<std::size_t>(got)), on_line))
      return done();
    between_pieces();
  }
  splitter.Finish(on_line);
  return done();
}

}  // namespace info
