// A drop file of each kind, as boards write them (CR LF, every line the layout has), for the
// caller Zip Zap, alias ZipZap, on node 3 (CHAIN.TXT names none) with 45 minutes left and an
// ANSI terminal.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test {

struct BoardDropFile {
  std::string_view name;  // as the board names it
  std::string_view text;
  int minutes_line;  // the line (1-based) that holds the time left
  bool in_seconds;   // whether that line counts seconds
};

// DOOR32.SYS for a caller on standard I/O; the others have no handle at all.
extern const BoardDropFile Board_Door32;
extern const BoardDropFile Board_Door_Sys;
extern const BoardDropFile Board_Dorinfo;
extern const BoardDropFile Board_Chain;
inline const BoardDropFile* const Board_Drop_Files[] = {&Board_Door32, &Board_Door_Sys,
                                                        &Board_Dorinfo, &Board_Chain};

// The text with lines replaced (1-based), its line ends kept.
std::string With_Lines(std::string_view text,
                       const std::vector<std::pair<int, std::string>>& lines);
// The text with `minutes` left on the line that holds them, in that line's unit.
std::string With_Minutes(const BoardDropFile& file, long minutes);

}  // namespace test
