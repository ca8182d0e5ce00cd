// The program started as a board starts a door for a caller over TCP: the board accepts the
// caller's connection on the loopback, writes a DOOR32.SYS naming it (comm type 2) in the node's
// folder and hands it down; the bench is the caller at the other end, and sees what a telnet
// client with an ANSI-BBS terminal would show.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vt_model.h"

namespace bench {

// A listening socket on the loopback for the callers of many nodes.
class DoorListener {
 public:
  explicit DoorListener(int backlog);
  ~DoorListener();
  DoorListener(const DoorListener&) = delete;
  DoorListener& operator=(const DoorListener&) = delete;

  // A caller connects: returns the board's end of the connection, or -1, with the caller's end
  // (non-blocking) in `caller`. Both are closed on exec. `receive_buffer`, if not 0, is the
  // caller's receive buffer (set before connecting, so its window is small from the start), and
  // `send_buffer` the board's end's send buffer (which the system would otherwise grow to
  // megabytes on the loopback).
  int Connect(int& caller, int receive_buffer = 0, int send_buffer = 0);

 private:
  int fd_ = -1;
  int port_ = 0;
};

struct DoorNodeSetup {
  std::string program;
  std::filesystem::path folder;  // the node's own: the drop file, and error.txt for its messages
  int connection = -1;           // the board's end of the caller's connection; closed here
  int node = 1;
  std::string handle = "Zip Zap";
  int minutes_left = 60;
  std::vector<std::string> args;  // after --door FILE
  std::vector<std::pair<std::string, std::string>> environment;
};

// Starts the door and returns its process id once it runs the program, or -1.
pid_t Start_Door_Node(const DoorNodeSetup& setup);

// What the caller's terminal shows of the bytes that come in, fed as they come: telnet commands
// taken out, doubled 255s made one, code page 437 turned into the characters the model shows.
class CallerScreen {
 public:
  // Returns how many of the bytes were shown (other than telnet's and a bell).
  std::size_t Feed(std::string_view wire);
  const vt::Screen& Screen() const { return screen_; }
  std::size_t Bytes() const { return bytes_; }

 private:
  enum class Telnet { Data, Command, Option, Sub, Sub_Command };
  Telnet telnet_ = Telnet::Data;
  vt::Screen screen_{80, 25};
  std::size_t bytes_ = 0;
};

}  // namespace bench
