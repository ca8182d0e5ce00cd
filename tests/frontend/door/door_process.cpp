/*
 * Starts the built program as a child process and plays the caller at the other end of its
 * connection. The constructor makes the descriptors, writes the drop file, forks and keeps the
 * test's ends. What the program sends piles up in wire_ through Read_Some, and Bytes, Screen and
 * Lone_255 each decode that whole buffer afresh. The waiting methods read while they wait, so a
 * test sends keys, waits for a screen, and takes the exit code before the error output.
 */
#include "frontend/door/door_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "frontend/door/door_wire.h"
#include "support/built_program.h"

namespace test {

namespace {

using namespace std::chrono_literals;

std::filesystem::path New_Folder() {
  std::string name = (std::filesystem::temp_directory_path() / "vkc-door-XXXXXX").string();
  // mkdtemp writes the folder's real name over the X's in place, hence the mutable data(); a
  // failure gives an empty path.
  if (!::mkdtemp(name.data())) return {};
  return name;
}

// A TCP connection over the loopback: the caller's end (closed on exec) in `caller`, and the end
// for the door returned, with a receive and a send buffer of about `bytes` respectively.
int Loopback_Connection(int bytes, int& caller) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int door = -1;
  caller = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Before connecting, so that the window the caller offers is small from the first byte.
  ::setsockopt(caller, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
  // The port is still 0 at bind, so the system picks a free one and getsockname puts it into
  // `address` for connect. The listener's queue completes the connection before accept is called,
  // so one thread can play both ends.
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      ::listen(listener, 1) == 0 &&
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) == 0 &&
      ::connect(caller, reinterpret_cast<sockaddr*>(&address), size) == 0)
    door = ::accept(listener, nullptr, nullptr);
  ::close(listener);
  // A fixed send buffer: the system would otherwise grow it to megabytes on the loopback.
  if (door >= 0) ::setsockopt(door, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
  return door;
}

}  // namespace

std::string Program_Path() {
  return Built_Program("vkcappgen");
}

std::string Drop_File_Text(int comm, int handle,
                           const std::vector<std::pair<int, std::string>>& changes) {
  std::vector<std::string> lines = {std::to_string(comm),
                                    std::to_string(handle),
                                    "38400",
                                    "Test Board 1.0",
                                    "17",
                                    "Zip Zap",
                                    "Zip Zap",
                                    "50",
                                    "45",
                                    "1",
                                    "3"};
  // Numbers run from 1 to 11: {6, "Al"} replaces lines[5]. If a number comes twice, the later
  // change wins.
  for (const auto& [number, text] : changes) lines[static_cast<std::size_t>(number - 1)] = text;
  std::string s;
  for (const std::string& line : lines) s += line + "\r\n";
  return s;
}

DoorProcess::DoorProcess(const Setup& setup) : telnet_(setup.comm_type == 2) {
  folder_ = setup.folder.empty() ? New_Folder() : setup.folder;
  own_folder_ = setup.folder.empty();
  int ours = -1, theirs = -1, their_in = -1, their_out = -1;
  if (setup.connection >= 0) {
    // Both of our ends stay -1 here, which is why Send and Read_Some do nothing for such a caller.
    theirs = setup.connection;
  } else if (setup.comm_type == 2 && setup.tcp_buffer > 0) {
    theirs = Loopback_Connection(setup.tcp_buffer, ours);
    // A second descriptor for the same socket, since `theirs` is closed here after the fork.
    // Output_Blocked polls it, and close-on-exec keeps it out of the program.
    door_end_ = ::fcntl(theirs, F_DUPFD_CLOEXEC, 3);
    to_program_ = from_program_ = ours;
  } else if (setup.comm_type == 2) {
    int fds[2];
    ::socketpair(AF_UNIX, SOCK_STREAM, 0, fds);
    ours = fds[0];
    theirs = fds[1];
    to_program_ = from_program_ = ours;
  } else if (setup.stdio_socket) {
    int fds[2];
    ::socketpair(AF_UNIX, SOCK_STREAM, 0, fds);
    to_program_ = from_program_ = fds[0];
    their_in = fds[1];
    // A descriptor of its own, so that the closing loop after the fork closes each one once.
    their_out = ::dup(fds[1]);
  } else {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    their_in = in[0];
    to_program_ = in[1];
    from_program_ = out[0];
    their_out = out[1];
  }
  int err[2];
  if (::pipe(err) != 0) return;
  errors_ = err[0];

  const std::filesystem::path drop =
      folder_ / (setup.drop_name.empty() ? std::string("DOOR32.SYS") : setup.drop_name);
  if (!setup.drop_name.empty()) {
    std::ofstream(drop, std::ios::binary) << setup.drop_text;
  } else if (setup.write_drop_file) {
    // The handle is the descriptor's number in this process. It stays valid in the program because
    // fork copies it and `theirs` is not closed on exec.
    std::ofstream(drop, std::ios::binary)
        << Drop_File_Text(setup.comm_type, setup.comm_type == 2 ? theirs : 0, setup.drop_lines);
  }
  std::vector<std::string> argv = {Program_Path(), "--door", drop.string()};
  argv.insert(argv.end(), setup.args.begin(), setup.args.end());

  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(err[1], 2);
    if (setup.comm_type == 2) {
      // If the child kept a copy of the caller's end, the program would never see the connection
      // end when the test hangs up.
      if (ours >= 0) ::close(ours);
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0);  // standard input and output are not the caller's
      ::dup2(null, 1);
    } else {
      ::dup2(their_in, 0);
      ::dup2(their_out, 1);
      ::close(to_program_);
      if (from_program_ != to_program_) ::close(from_program_);
    }
    ::chdir(folder_.c_str());
    // The signal mask survives execv, so the program starts with these signals already blocked.
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int sig : setup.blocked) sigaddset(&blocked, sig);
    ::sigprocmask(SIG_BLOCK, &blocked, nullptr);
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(err[1]);
  // With these copies gone, only the child's side keeps a pipe or socket pair open, so a read here
  // can see the end once the program is gone.
  for (int fd : {theirs, their_in, their_out})
    if (fd >= 0) ::close(fd);
  if (from_program_ >= 0)
    ::fcntl(from_program_, F_SETFL, ::fcntl(from_program_, F_GETFL) | O_NONBLOCK);
}

DoorProcess::~DoorProcess() {
  // pid_ is still -1 if the constructor gave up early, and kill with -1 would signal every process
  // it may. A reaped pid is left alone too, as the system may have reused it.
  if (!reaped_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  Hang_Up();
  if (errors_ >= 0) ::close(errors_);
  if (door_end_ >= 0) ::close(door_end_);
  if (own_folder_) {
    std::filesystem::remove_all(folder_);
    // Where a door whose upload folder is its own keeps a caller's drafts, beside it.
    std::filesystem::remove_all(folder_.string() + "-drafts");
  }
}

// Repeats after a partial write. A failed write drops the rest; on a socket that includes a full
// buffer, because O_NONBLOCK set on the reading end holds for the same descriptor.
void DoorProcess::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(to_program_, bytes.data(), bytes.size());
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool DoorProcess::Output_Blocked() const {
  pollfd fd{door_end_, POLLOUT, 0};
  return door_end_ >= 0 && ::poll(&fd, 1, 0) >= 0 && !(fd.revents & POLLOUT);
}

// False means nothing was added to wire_: silence for `wait`, the end of the stream, an error, or
// reading stopped.
bool DoorProcess::Read_Some(std::chrono::milliseconds wait) {
  if (from_program_ < 0 || !reading_) return false;
  pollfd fd{from_program_, POLLIN, 0};
  if (::poll(&fd, 1, static_cast<int>(wait.count())) <= 0) return false;
  char buffer[65536];
  const ssize_t n = ::read(from_program_, buffer, sizeof buffer);
  if (n <= 0) return false;
  wire_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

bool DoorProcess::Wait_For(const std::function<bool(const vt::Screen&)>& done,
                           std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Tested before the clock, so bytes taken in the last slice still count, and a screen that is
    // already there needs no read.
    if (done(Screen())) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    Read_Some(std::min(left, std::chrono::milliseconds(50)));
  }
}

void DoorProcess::Settle(std::chrono::milliseconds quiet) {
  // Each successful read starts the quiet time anew.
  while (Read_Some(quiet)) {
  }
}

void DoorProcess::Hang_Up() {
  if (to_program_ >= 0) ::close(to_program_);
  if (from_program_ >= 0 && from_program_ != to_program_) ::close(from_program_);
  // Makes a second call harmless, such as the destructor's after a test has hung up.
  to_program_ = from_program_ = -1;
}

int DoorProcess::Exit_Code(std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Keeps taking output, so a program blocked on a full pipe or socket can go on to its end.
    Read_Some(0ms);
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      reaped_ = true;
      // Picks up what was still in transit when the program ended.
      Settle(20ms);
      // A death by signal is reported as a shell does: SIGKILL, 9, gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // The program is still running after this -1; the destructor kills it.
    if (std::chrono::steady_clock::now() >= until) return -1;
    std::this_thread::sleep_for(5ms);
  }
}

std::string DoorProcess::Bytes() const {
  if (!telnet_) return wire_;
  bool lone = false;
  return Telnet_Data(wire_, lone);
}

bool DoorProcess::Lone_255() const {
  bool lone = false;
  Telnet_Data(wire_, lone);
  return telnet_ && lone;
}

// Replays everything received on a blank screen each time, so a sequence split between two reads
// comes out whole.
vt::Screen DoorProcess::Screen() const {
  vt::Screen screen(80, 25);
  screen.Feed(Cp437_To_Utf8(Bytes()));
  return screen;
}

std::string DoorProcess::Error_Output() {
  std::string out;
  char buffer[4096];
  ssize_t n;
  // This descriptor blocks, so the loop lasts until the last writer has closed the pipe. A second
  // call finds nothing left.
  while ((n = ::read(errors_, buffer, sizeof buffer)) > 0)
    out.append(buffer, static_cast<std::size_t>(n));
  return out;
}

bool DoorProcess::Menu_Up(const vt::Screen& s) {
  return s.Row_Text(24).find("Slap Enter") != std::string::npos;
}

}  // namespace test
