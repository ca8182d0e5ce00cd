#include "frontend/door/door_setup.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cerrno>

namespace frontend::door {

namespace {

// Why descriptor `fd` cannot be the caller's telnet connection, or nothing when it can: it must be
// a stream socket with a caller at the other end, and none of standard input, output and error,
// which the board keeps for itself (its log, most often).
std::optional<std::string> Not_A_Caller_Socket(int fd) {
  const std::string number = std::to_string(fd);
  if (fd <= 2) {  // 0 never gets here: it means standard I/O
    static constexpr const char* Standard[] = {"input", "output", "error"};
    return number + " is standard " + Standard[fd] +
           "; a telnet socket has a descriptor of 3 or more (comm type 0 is a caller on standard "
           "input and output)";
  }
  if (::fcntl(fd, F_GETFD) == -1) return number + " is not an open socket of this process";
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) {
    const char* kind = S_ISREG(st.st_mode)    ? "a file"
                       : S_ISDIR(st.st_mode)  ? "a folder"
                       : S_ISFIFO(st.st_mode) ? "a pipe"
                       : S_ISCHR(st.st_mode)  ? "a character device"
                                              : "not a socket";
    return number + " is " + kind + ", not a socket";
  }
  int type = 0;
  socklen_t length = sizeof type;
  if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM)
    return number + " is a socket, but not a stream socket";
  int listening = 0;
  length = sizeof listening;
  if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) == 0 && listening)
    return number + " is a listening socket, not a caller's connection";
  sockaddr_storage peer{};
  socklen_t peer_length = sizeof peer;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_length) != 0)
    return number + " is a socket with no caller connected";
  return std::nullopt;
}

}  // namespace

std::optional<DoorSetup> Prepare_Door(const std::string& path, int idle_minutes, std::string& error,
                                      bool standard_io) {
  const DropFileResult read = Read_Drop_File(path);
  if (!read.file) {
    error = read.error;
    return std::nullopt;
  }
  const DropFile& drop = *read.file;
  DoorSetup setup;
  // A handle of -1 or 0 is how some boards say the caller is on standard I/O; a board that
  // carries its callers over standard I/O (through SSH, say) asks for it whatever the file says.
  const bool on_socket = drop.comm_type == CommType::Telnet && drop.comm_handle > 0;
  if (on_socket && !standard_io) {
    if (const std::optional<std::string> why = Not_A_Caller_Socket(drop.comm_handle)) {
      error = read.name + " line 2 (comm handle): " + *why;
      return std::nullopt;
    }
    setup.connection = {drop.comm_handle, drop.comm_handle, true};
  }
  setup.rules.time_left = drop.time_left;
  setup.rules.idle_limit = std::chrono::minutes(idle_minutes);
  setup.needs_ansi = drop.emulation == Emulation::Ascii;
  setup.drop = drop;
  setup.drop_name = read.name;
  return setup;
}

}  // namespace frontend::door
