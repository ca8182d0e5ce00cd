// Finding and reading the text files the viewer shows, in the current directory or another.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "info/text_list.h"
#include "info/text_pieces.h"

namespace info {

enum class LoadStatus {
  All_Read = 0,
  Not_Opened = 1,     // the name exists but is no file that can be read
  Stopped_Early = 2,  // memory ran out, or reading the file failed
};

// The directory entry to open for `name` in the current directory, or nothing when there is
// none. DOS names ignore case: when nothing has exactly that name, an entry whose name matches
// it ignoring case is taken (the first in byte order when there are several).
std::optional<std::string> Find_In_Current_Directory(std::string_view name);
// The same in `directory`; the path returned leads there.
std::optional<std::string> Find_In_Directory(std::string_view name, const std::string& directory);

// How a file is read: from a size on, in pieces on a few threads at once.
struct ReadPlan {
  std::uint64_t parallel_from_bytes = std::uint64_t{2} << 20;  // about where threads start to pay
  PieceReading pieces;
};

// Reads the file's lines into `lines` until the file or the memory ends, as far as the file
// reached when it was opened: a file that grows meanwhile is not followed. Only a regular file is
// opened; anything else of that name (a directory, a pipe, a device) gives Not_Opened without
// being read or waited on. The file stays open in `lines`, which reads the lines from it.
// `meanwhile` is called on this thread after every piece read (at most a few hundred KiB), so a
// long load can be cut short by what it throws.
LoadStatus Load_Text_File(const std::string& path, TextList& lines, const ReadPlan& plan = {},
                          const std::function<void()>& meanwhile = {});

}  // namespace info
