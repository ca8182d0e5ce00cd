#include "frontend/door/door_setup.h"

#include <fcntl.h>

namespace frontend::door {

std::optional<DoorSetup> Prepare_Door(const std::string& path, int idle_minutes,
                                      std::string& error) {
  const DropFileResult read = Read_Drop_File(path);
  if (!read.file) {
    error = read.error;
    return std::nullopt;
  }
  const DropFile& drop = *read.file;
  DoorSetup setup;
  if (drop.comm_type == CommType::Telnet) {
    if (::fcntl(drop.comm_handle, F_GETFD) == -1) {
      error = read.path + " line 2 (comm handle): " + std::to_string(drop.comm_handle) +
              " is not an open socket of this process";
      return std::nullopt;
    }
    setup.connection = {drop.comm_handle, drop.comm_handle, true};
  }
  setup.rules.time_left = std::chrono::minutes(drop.minutes_left);
  setup.rules.idle_limit = std::chrono::minutes(idle_minutes);
  setup.needs_ansi = drop.emulation == Emulation::Ascii;
  return setup;
}

}  // namespace frontend::door
