// The real program run as a board runs a door: a drop file in a folder of its own, the caller on
// a socket pair or a TCP connection over the loopback (comm type 2) or on pipes for standard
// input and output (comm type 0), and the test as the caller.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/vt_model.h"

namespace test {

// The program next to the test binary's folder, as the build lays them out.
std::string Program_Path();

// A DOOR32.SYS with comm type `comm`, handle `handle` and some lines replaced (1-based).
std::string Drop_File_Text(int comm, int handle,
                           const std::vector<std::pair<int, std::string>>& changes = {});

class DoorProcess {
 public:
  struct Setup {
    int comm_type = 2;
    std::vector<std::pair<int, std::string>> drop_lines;  // replaced lines of the drop file
    std::vector<std::string> args;                        // after --door FILE
    std::filesystem::path folder;                         // empty: a new one of its own
    bool write_drop_file = true;
    int connection = -1;  // a connected socket to hand over (comm type 2); -1: a socket pair
    int tcp_buffer = 0;   // over TCP: the caller's receive and the door's send buffer; 0: none
    // A board's own drop file instead of a DOOR32.SYS made from the lines above.
    std::string drop_name;
    std::string drop_text;
    bool stdio_socket = false;  // standard input and output one socket instead of two pipes
    std::vector<int> blocked;   // signals the board starts the door with blocked

    Setup& Comm(int type) {
      comm_type = type;
      return *this;
    }
    Setup& Line(int number, std::string text) {
      drop_lines.emplace_back(number, std::move(text));
      return *this;
    }
    Setup& Arg(std::string arg) {
      args.push_back(std::move(arg));
      return *this;
    }
    Setup& In(std::filesystem::path where) {
      folder = std::move(where);
      return *this;
    }
    // The board writes `text` as `name`, and the caller is on standard input and output.
    Setup& Board_Drop_File(std::string name, std::string text) {
      comm_type = 0;
      drop_name = std::move(name);
      drop_text = std::move(text);
      return *this;
    }
    // Standard input and output are one socket, as a board that carries its callers itself
    // hands it over.
    Setup& Stdio_On_Socket() {
      stdio_socket = true;
      return *this;
    }
    Setup& Blocking(int sig) {
      blocked.push_back(sig);
      return *this;
    }
    Setup& No_Drop_File() {
      write_drop_file = false;
      return *this;
    }
    // The caller is someone else on this socket (which the door takes over); the test then
    // neither sends nor reads.
    Setup& Caller_On(int socket) {
      connection = socket;
      return *this;
    }
    // The caller on a TCP connection over the loopback instead of a socket pair, with a receive
    // buffer and the door's socket a send buffer of about `bytes` each (the system's least, if
    // that is more), so a caller who stops reading holds the door's output after a few pages.
    Setup& Over_Tcp(int bytes) {
      tcp_buffer = bytes;
      return *this;
    }
  };

  explicit DoorProcess(const Setup& setup);
  ~DoorProcess();
  DoorProcess(const DoorProcess&) = delete;
  DoorProcess& operator=(const DoorProcess&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  pid_t Pid() const { return pid_; }

  void Send(std::string_view bytes);
  // Reads what the program sends until `done` holds for the screen it shows, or `limit` passes.
  // The limit is far above what any screen takes on an idle machine (a few milliseconds), for a
  // machine busy with other tests; the wait ends as soon as the screen shows.
  bool Wait_For(const std::function<bool(const vt::Screen&)>& done,
                std::chrono::milliseconds limit = std::chrono::milliseconds(30000));
  // Reads until the program has been quiet for `quiet`.
  void Settle(std::chrono::milliseconds quiet = std::chrono::milliseconds(150));
  // The caller hangs up.
  void Hang_Up();
  // The caller stops reading: nothing the program sends from now on is taken, not even while
  // waiting for its end.
  void Stop_Reading() { reading_ = false; }
  // Over TCP: whether the door's socket is too full to be written to (no POLLOUT), so that a
  // write of a picture would wait for the caller.
  bool Output_Blocked() const;
  // The exit code once the program ended within `limit`, or -1 (it is then killed). How soon it
  // ends is for the caller to check where that is the point.
  int Exit_Code(std::chrono::milliseconds limit = std::chrono::milliseconds(30000));

  // Everything received, as sent on the wire, and with telnet's doubling undone.
  const std::string& Wire() const { return wire_; }
  std::string Bytes() const;
  bool Lone_255() const;
  vt::Screen Screen() const;
  // What the program wrote to standard error; call it once the program has ended.
  std::string Error_Output();

  static bool Menu_Up(const vt::Screen& s);

 private:
  bool Read_Some(std::chrono::milliseconds wait);

  std::filesystem::path folder_;
  bool own_folder_ = false;
  bool telnet_ = true;
  int to_program_ = -1;    // our end: what the caller types
  int from_program_ = -1;  // our end: what the caller sees (the same socket for comm type 2)
  int errors_ = -1;
  int door_end_ = -1;  // over TCP: the door's socket, to see whether it takes output
  bool reading_ = true;
  pid_t pid_ = -1;
  bool reaped_ = false;
  std::string wire_;
};

}  // namespace test
