/*
 * Starts a door program on one end of a loopback TCP connection and keeps the screen its caller at
 * the other end would see. DoorListener::Connect makes both ends; the board's end goes into a
 * DoorNodeSetup, and Start_Door_Node passes it to the forked program by number, through the drop
 * file. That number holds because the child keeps the same descriptor across the exec. What
 * arrives at the caller's end is fed to a CallerScreen, whose telnet state lasts from one call to
 * the next.
 */
#include "door_node.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>

#include "frontend/door/door_wire.h"

namespace bench {

DoorListener::DoorListener(int backlog) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // The address leaves the port at 0, so the system picks a free one and getsockname reads it
  // back. If a step fails, port_ stays 0 and Connect returns -1.
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      ::listen(fd_, backlog) == 0 &&
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port_ = ntohs(address.sin_port);
}

DoorListener::~DoorListener() {
  ::close(fd_);
}

int DoorListener::Connect(int& caller, int receive_buffer, int send_buffer) {
  caller = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (receive_buffer > 0)
    ::setsockopt(caller, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port_));
  if (port_ == 0 || ::connect(caller, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    return -1;
  ::fcntl(caller, F_SETFL, ::fcntl(caller, F_GETFL) | O_NONBLOCK);
  // The kernel completes the handshake from the listen queue, so connect can return before this
  // accept and one thread can play both ends.
  const int board = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (board >= 0 && send_buffer > 0)
    ::setsockopt(board, SOL_SOCKET, SO_SNDBUF, &send_buffer, sizeof send_buffer);
  return board;
}

pid_t Start_Door_Node(const DoorNodeSetup& setup) {
  const std::filesystem::path drop = setup.folder / "DOOR32.SYS";
  std::ofstream(drop, std::ios::binary) << "2\r\n"
                                        << setup.connection << "\r\n38400\r\nBench Board 1.0\r\n"
                                        << setup.node << "\r\nCaller " << setup.node << "\r\n"
                                        << setup.handle << "\r\n50\r\n"
                                        << setup.minutes_left << "\r\n1\r\n"
                                        << setup.node << "\r\n";
  // Everything the child needs is made before the fork.
  std::vector<std::string> argv = {setup.program, "--door", drop.string()};
  argv.insert(argv.end(), setup.args.begin(), setup.args.end());
  std::vector<char*> args;
  // These pointers reach into argv's strings, so argv must be complete before this loop and must
  // not change after it.
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  const std::string errors = (setup.folder / "error.txt").string();
  int exec_done[2];
  if (::pipe2(exec_done, O_CLOEXEC) != 0) return -1;

  const pid_t pid = ::fork();
  if (pid == 0) {
    ::fcntl(setup.connection, F_SETFD, 0);  // the one descriptor the door inherits
    const int null = ::open("/dev/null", O_RDWR);
    const int error = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(null, 0);  // the caller is on the socket, not on standard input and output
    ::dup2(null, 1);
    ::dup2(error, 2);
    // The final 0 keeps a variable that is already set: setup.environment only fills in what the
    // bench's own environment lacks.
    for (const auto& [name, value] : setup.environment) ::setenv(name.c_str(), value.c_str(), 0);
    ::execv(args[0], args.data());
    (void)!::write(exec_done[1], "x", 1);
    ::_exit(127);
  }
  ::close(setup.connection);
  // The pipe closes at the exec: from then on the process's memory is the door's own, not a
  // copy of the bench's.
  ::close(exec_done[1]);
  char failed = 0;
  // A successful exec closes the child's write end, so read returns 0; a failed one sends "x"
  // first, and read returns 1.
  const bool started = pid > 0 && ::read(exec_done[0], &failed, 1) == 0;
  ::close(exec_done[0]);
  return started ? pid : -1;
}

std::size_t CallerScreen::Feed(std::string_view wire) {
  bytes_ += wire.size();
  std::string data;
  for (const char c : wire) {
    const auto b = static_cast<unsigned char>(c);
    switch (telnet_) {
      case Telnet::Data:
        if (b == 255)
          telnet_ = Telnet::Command;
        else
          data += c;
        break;
      case Telnet::Command:
        if (b == 255) {
          data += c;
          telnet_ = Telnet::Data;
        } else if (b >= 251) {  // WILL, WONT, DO, DONT: an option follows
          telnet_ = Telnet::Option;
        } else {
          // 250 opens a subnegotiation, skipped until 255 240; a lower command ends here, with no
          // option byte.
          telnet_ = b == 250 ? Telnet::Sub : Telnet::Data;
        }
        break;
      case Telnet::Option:
        telnet_ = Telnet::Data;
        break;
      case Telnet::Sub:
        if (b == 255) telnet_ = Telnet::Sub_Command;
        break;
      case Telnet::Sub_Command:
        telnet_ = b == 240 ? Telnet::Data : Telnet::Sub;
        break;
    }
  }
  screen_.Feed(test::Cp437_To_Utf8(data));
  // Counted before the conversion to UTF-8, so each code page 437 character counts once.
  return data.size() - static_cast<std::size_t>(std::count(data.begin(), data.end(), '\a'));
}

}  // namespace bench
