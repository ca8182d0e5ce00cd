// The command line. With no option the program runs as it is in the terminal; the options choose
// how the PC is shown there or in a desktop window, whether it sounds, how much free memory it
// has, or run the program as a door on a bulletin board.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/core/ansi/presentation.h"

namespace frontend::options {

struct Options {
  core::CharsetChoice charset = core::CharsetChoice::Automatic;
  core::ColourChoice colours = core::ColourChoice::Automatic;
  std::optional<std::size_t> free_memory_bytes;  // the PC's own amount unless given
  // Door mode: the board's drop file (empty: the program runs in the terminal), and how many
  // minutes a caller may press no key.
  std::string door_file;
  int idle_minutes = 10;
  bool stdio = false;  // the caller on standard input and output, whatever the drop file says
  // Where F10 saves the application file, and where the news and rules files are read.
  std::string upload_dir = ".";
  std::string text_dir = ".";
  // Where a door keeps the answers of a form open when a call ends; empty: beside the uploads.
  std::string drafts_dir;
  bool window = false;     // in a desktop window instead of the terminal
  bool eight_dot = false;  // the window's cells 8 pixels wide instead of 9
  bool quiet = false;      // no sound at all
  // The group's side: the folder whose application files --review shows on the program's own
  // screens (on any front-end), or --export writes to standard output, as CSV or JSON.
  std::string review_dir;
  std::string export_dir;
  bool export_json = false;
};

// The range --free-memory accepts, in KiB: from a little up to several GiB.
inline constexpr unsigned long long Least_Free_Memory_KiB = 16;
inline constexpr unsigned long long Most_Free_Memory_KiB = 8ull * 1024 * 1024;
// A whole decimal number of KiB in that range, as bytes; none for anything else.
std::optional<std::size_t> Free_Memory_Bytes(std::string_view kib);

struct ParsedCommandLine {
  Options options;
  bool run = true;    // false: print `out` or `err` and end with `exit_code`
  int exit_code = 0;  // 0 after --help and --version, 2 after a bad command line
  std::string out;
  std::string err;
};

ParsedCommandLine Parse_Command_Line(const std::vector<std::string>& args);

}  // namespace frontend::options
