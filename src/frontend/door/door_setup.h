// From the board's drop file to a door ready to run: where the caller is and the session's rules.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frontend/door/door_host.h"
#include "frontend/door/drop_file.h"

namespace frontend::door {

struct DoorSetup {
  Connection connection;
  SessionRules rules;
  bool needs_ansi = false;  // the caller's terminal is plain ASCII: tell them, and end
  DropFile drop;            // what the board said of the caller
  std::string drop_name;    // the drop file read, as messages name it
};

// The one line an ASCII caller is sent instead of the program.
inline constexpr std::string_view Ansi_Needed =
    "This door needs an ANSI terminal: please switch yours to ANSI and call again.";

// Reads the drop file at `path`. None, with the message naming the file and the line, when the
// file is missing, short or malformed, asks for a serial port, or names a socket that is not open.
// The caller is on standard input and output for every kind of drop file but a DOOR32.SYS that
// names a socket, and with `standard_io` whatever the file says.
std::optional<DoorSetup> Prepare_Door(const std::string& path, int idle_minutes, std::string& error,
                                      bool standard_io = false);

}  // namespace frontend::door
