#include "frontend/door/drop_file.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "frontend/door/door_setup.h"

namespace {

using frontend::door::CommType;
using frontend::door::Emulation;
using frontend::door::Parse_Drop_File;
using frontend::door::Read_Drop_File;

// Eleven lines in the fixed order of the format: comm type, comm handle, baud rate, BBS name, user
// record, real name, handle, security level, minutes left, emulation and node. The helpers below
// step over line ends two bytes at a time, so every line, the last one included, must end in CR
// LF.
constexpr std::string_view Good =
    "2\r\n5\r\n38400\r\nThe Board 1.0\r\n17\r\nZip Zap\r\nZipZap\r\n50\r\n45\r\n1\r\n3\r\n";

// The good file with some lines replaced.
std::string With_Lines(std::initializer_list<std::pair<int, std::string_view>> changes) {
  std::string s;
  std::string_view rest = Good;
  for (int line = 1; !rest.empty(); ++line) {
    const auto end = rest.find("\r\n");
    std::string text(rest.substr(0, end));
    // A number outside 1 to 11 matches no line and changes nothing; of two changes to the same
    // line the later one stays.
    for (const auto& [number, replacement] : changes)
      if (number == line) text = replacement;
    s += text + "\r\n";
    rest.remove_prefix(end + 2);
  }
  return s;
}

std::string With_Line(int number, std::string_view text) {
  return With_Lines({{number, text}});
}

// Parsing only turns text into values: handle 5 need not be open here. Whether it is a usable
// socket is asked later, by Prepare_Door.
TEST(DropFile, ReadsAllElevenLines) {
  const auto result = Parse_Drop_File(Good, "DOOR32.SYS");
  ASSERT_TRUE(result.file) << result.error;
  const auto& d = *result.file;
  EXPECT_EQ(d.comm_type, CommType::Telnet);
  EXPECT_EQ(d.comm_handle, 5);
  EXPECT_EQ(d.baud_rate, 38400);
  EXPECT_EQ(d.bbs_name, "The Board 1.0");
  EXPECT_EQ(d.user_record, 17);
  EXPECT_EQ(d.real_name, "Zip Zap");
  EXPECT_EQ(d.handle, "ZipZap");
  EXPECT_EQ(d.security_level, 50);
  EXPECT_EQ(d.time_left, std::chrono::minutes(45));
  EXPECT_EQ(d.emulation, Emulation::Ansi);
  EXPECT_EQ(d.node, 3);
}

TEST(DropFile, AcceptsOrRefusesByTheTable) {
  // The good file with another line end after each line, the last one included.
  const auto ended_by = [](std::string_view end) {
    std::string s;
    for (std::string_view rest = Good; !rest.empty();) {
      const auto at = rest.find("\r\n");
      s += std::string(rest.substr(0, at)) + std::string(end);
      rest.remove_prefix(at + 2);
    }
    return s;
  };
  // Drops the final CR LF; the node number must still be read when the text stops right behind it.
  std::string no_last_end(Good);
  no_last_end.resize(no_last_end.size() - 2);
  std::string mixed_ends = ended_by("\n");
  mixed_ends.replace(mixed_ends.find('\n'), 1, "\r");
  mixed_ends.replace(mixed_ends.find('\n'), 1, "\n\r");
  struct Case {
    const char* what;
    std::string text;
    std::string error;  // empty: accepted
  };
  const Case cases[] = {
      {"LF ends", ended_by("\n"), ""},
      {"CR ends", ended_by("\r"), ""},
      {"LF CR ends", ended_by("\n\r"), ""},
      {"CR, LF CR and LF ends in one file", mixed_ends, ""},
      {"no end after the last line", no_last_end, ""},
      {"blanks around numbers", With_Line(9, " 45 "), ""},
      {"a plus sign", With_Line(11, "+3"), ""},
      {"more lines than eleven", std::string(Good) + "extra\r\n", ""},
      {"comm type 0", With_Line(1, "0"), ""},
      {"emulation 0 is read; the door refuses the caller later", With_Line(10, "0"), ""},
      {"empty file", "",
       "F line 1 (comm type): missing: the file has 0 lines, a DOOR32.SYS has 11"},
      {"one line", "2",
       "F line 2 (comm handle): missing: the file has 1 line, a DOOR32.SYS has 11"},
      {"two lines", "2\n5\n",
       "F line 3 (baud rate): missing: the file has 2 lines, a DOOR32.SYS has 11"},
      {"short", "2\r\n5\r\n38400\r\n",
       "F line 4 (BBS name): missing: the file has 3 lines, a DOOR32.SYS has 11"},
      {"ten lines", std::string(Good.substr(0, Good.size() - 3)),
       "F line 11 (node number): missing: the file has 10 lines, a DOOR32.SYS has 11"},
      {"a CR CR end is an empty line", ended_by("\r\r"),
       "F line 2 (comm handle): \"\" is not a number"},
      {"comm type 1", With_Line(1, "1"),
       "F line 1 (comm type): 1 is a serial port, which this door cannot use; give 0 (standard "
       "input and output) or 2 (a telnet socket)"},
      {"comm type 3", With_Line(1, "3"), "F line 1 (comm type): \"3\" is out of range (0..2)"},
      {"comm type -1", With_Line(1, "-1"), "F line 1 (comm type): \"-1\" is out of range (0..2)"},
      {"comm type -0", With_Line(1, "-0"), "F line 1 (comm type): \"-0\" is out of range (0..2)"},
      {"non-numeric handle", With_Line(2, "five"),
       "F line 2 (comm handle): \"five\" is not a number"},
      {"a sign alone", With_Line(2, "-"), "F line 2 (comm handle): \"-\" is not a number"},
      {"negative minutes", With_Line(9, "-3"),
       "F line 9 (minutes left): \"-3\" is out of range (0 or more)"},
      {"number and text", With_Line(3, "38400 N81"),
       "F line 3 (baud rate): \"38400 N81\" is not a number"},
      {"empty number", With_Line(11, ""), "F line 11 (node number): \"\" is not a number"},
      {"too big a handle", With_Line(2, "99999999999"),
       "F line 2 (comm handle): \"99999999999\" is out of range (-1..2147483647)"},
      {"a number past any integer", With_Line(5, "99999999999999999999"),
       "F line 5 (user record): \"99999999999999999999\" is out of range "
       "(0..9223372036854775807)"},
      {"emulation 5", With_Line(10, "5"), "F line 10 (emulation): \"5\" is out of range (0..4)"},
      {"the first bad line is named", With_Lines({{8, "x"}, {1, "7"}}),
       "F line 1 (comm type): \"7\" is out of range (0..2)"},
      {"bytes of a bad line are escaped", With_Line(8, "\x1b[2J\xE9\xFF\x7F\\\x01"),
       "F line 8 (security level): \"\\x1B[2J\\xE9\\xFF\\x7F\\\\\\x01\" is not a number"},
      {"a long bad line is cut", With_Line(3, std::string(50, '\x80')),
       "F line 3 (baud rate): \"" +
           [] {
             // The cut counts bytes of the line, not characters shown: of 50 bytes the first 40
             // appear, each as a four-character escape, so 160 characters stand before the dots.
             std::string s;
             for (int i = 0; i < 40; ++i) s += "\\x80";
             return s;
           }() +
           "...\" is not a number"},
  };
  for (const Case& c : cases) {
    const auto result = Parse_Drop_File(c.text, "F");
    EXPECT_EQ(result.error, c.error) << c.what;
    EXPECT_EQ(result.file.has_value(), c.error.empty()) << c.what;
    // A message may end up on a terminal or in a log, so nothing from the file may reach it raw.
    // Bytes from 128 up fail this whether char is signed (they are negative) or not (they are
    // above 0x7E).
    for (char byte : result.error)
      EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << c.what << ": a raw byte " << int(byte);
  }
  // The table only shows that emulation 0 is accepted; this shows what it is read as.
  const auto ascii = Parse_Drop_File(With_Line(10, "0"), "F");
  ASSERT_TRUE(ascii.file);
  EXPECT_EQ(ascii.file->emulation, Emulation::Ascii);
}

// Boards write large numbers for no limit: every one is taken, as at most a limit that any
// clock can add safely.
TEST(DropFile, MinutesLeftSaturateInsteadOfOverflowing) {
  using frontend::door::Most_Minutes_Left;
  const std::pair<std::string_view, long> cases[] = {
      {"0", 0},
      {"1440", 1440},
      {"999999", 999999},
      {"153722868", Most_Minutes_Left},  // the first count of minutes past 2^63 nanoseconds
      {"1000000000", Most_Minutes_Left},
      {"9223372036854775807", Most_Minutes_Left},
      {"99999999999999999999999999", Most_Minutes_Left},
      {"000000000000000000000045", 45},
  };
  for (const auto& [text, minutes] : cases) {
    const auto result = Parse_Drop_File(With_Line(9, text), "F");
    ASSERT_TRUE(result.file) << text << ": " << result.error;
    EXPECT_EQ(result.file->time_left, std::chrono::minutes(minutes)) << text;
  }
  // Far below what a clock of nanoseconds holds, even added to a century of uptime.
  const auto century = std::chrono::nanoseconds(std::chrono::hours(24 * 365 * 100));
  const auto limit = std::chrono::nanoseconds(std::chrono::minutes(Most_Minutes_Left));
  EXPECT_LT(limit.count(), std::numeric_limits<std::int64_t>::max() - century.count());
}

// Gives each test a folder of its own, made before it and removed with everything in it
// afterwards, even when an ASSERT ends the test early.
class DropFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("vkc-drop-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // Replaces a file of the same name, so one test can write several versions in turn. The stream
  // is gone at the end of the statement, and the bytes are in the file before anything reads it.
  void Write(const std::string& name, std::string_view text) {
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }
  std::filesystem::path folder_;
};

TEST_F(DropFileOnDisk, FindsTheNameInEitherCaseAndNamesTheFileItRead) {
  Write("door32.sys", With_Line(2, "x"));
  for (const std::filesystem::path& asked :
       {folder_ / "DOOR32.SYS", folder_ / "door32.sys", folder_ / "Door32.Sys", folder_}) {
    const auto result = Read_Drop_File(asked.string());
    EXPECT_EQ(result.error,
              (folder_ / "door32.sys").string() + " line 2 (comm handle): \"x\" is not a number")
        << asked;
  }
  // A drop file of another kind in the same folder is no substitute when a certain file was asked
  // for.
  const auto missing = Read_Drop_File((folder_ / "DORINFO1.DEF").string());
  EXPECT_FALSE(missing.file);
  EXPECT_EQ(missing.error, (folder_ / "DORINFO1.DEF").string() +
                               ": cannot read the drop file (No such file or directory)");
  std::filesystem::remove(folder_ / "door32.sys");
  EXPECT_EQ(Read_Drop_File(folder_.string()).error,
            folder_.string() +
                ": no drop file in this folder (DOOR32.SYS, DOOR.SYS, DORINFOx.DEF or CHAIN.TXT)");
}

// What Read_Drop_File says, asked in a child that gets a few seconds and 256 MiB more: a read that
// blocks or never ends shows as a failure instead of holding the tests.
std::string Refusal_Read_In_Child(const std::string& path) {
  int out[2];
  if (::pipe(out) != 0) return "no pipe";
  // The limits below hold for a whole process, so they are set in a child and the test process
  // keeps its own.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    // 256 MiB beyond what the process maps already (the sanitizers' shadow memory is a lot).
    std::size_t pages = 0;
    // The first number in statm is the size of the address space in pages, the same measure
    // RLIMIT_AS limits.
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t most = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (256u << 20);
    const rlimit memory{most, most};
    ::setrlimit(RLIMIT_AS, &memory);
    ::alarm(5);
    std::string said;
    // Running into the memory limit shows as bad_alloc; caught here, it reaches the parent as text
    // that matches no expected answer.
    try {
      const auto result = Read_Drop_File(path);
      said = result.file ? "read" : result.error;
    } catch (const std::exception& e) {
      said = std::string("the reader threw ") + e.what();
    }
    // The answer goes back through the pipe, and _exit then ends the child without running the
    // exit handlers and buffers it shares with the test process.
    [[maybe_unused]] const ssize_t n = ::write(out[1], said.data(), said.size());
    ::_exit(0);
  }
  ::close(out[1]);
  std::string said;
  char buffer[512];
  // The read returns 0 only when no write end is left open, which is why the parent closed its own
  // first. A child that dies without a word ends the loop too.
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A reader that hangs is ended by its alarm after 5 seconds and reported here with the number of
  // SIGALRM.
  if (!WIFEXITED(status)) return "the reader died by signal " + std::to_string(WTERMSIG(status));
  return said;
}

TEST_F(DropFileOnDisk, OnlyARegularFileOfAtMost64KiBIsRead) {
  const std::string not_regular = ", not a regular file";
  // Nobody writes to this FIFO, so a plain open for reading would wait for ever; /dev/zero below
  // opens at once but never ends.
  ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", folder_ / "zero");
  // Here only the folder is named, so the FIFO is met after the search for a drop file, not before
  // it.
  std::filesystem::create_directory(folder_ / "node");
  ASSERT_EQ(::mkfifo((folder_ / "node" / "door32.sys").c_str(), 0600), 0);
  // Fills the file with blanks to exactly the largest size allowed. They form a twelfth line,
  // which the parser ignores, so the file still reads as good; one more blank in the second file
  // is refused.
  std::string padded = std::string(Good) + "\r\n";
  padded += std::string(frontend::door::Most_Drop_File_Bytes - padded.size(), ' ');
  Write("DOOR32.SYS", padded);
  Write("too large", padded + " ");
  // "fifo", "zero" and "too large" are no names of drop files either, yet the message is about
  // what they are or how large they are: that is looked at before the name.
  const std::pair<std::filesystem::path, std::string> cases[] = {
      {folder_ / "fifo", ": cannot read the drop file: it is a FIFO" + not_regular},
      {folder_ / "zero", ": cannot read the drop file: it is a character device" + not_regular},
      {"/dev/zero", ": cannot read the drop file: it is a character device" + not_regular},
      {folder_ / "node", "/door32.sys: cannot read the drop file: it is a FIFO" + not_regular},
      {folder_ / "too large", ": cannot read the drop file: it is larger than 64 KiB"},
      {folder_ / "DOOR32.SYS", "read"},
  };
  // Apart from "read", the expected text starts with the path asked for; in the folder's case the
  // rest begins with the name found inside it.
  for (const auto& [path, said] : cases)
    EXPECT_EQ(Refusal_Read_In_Child(path.string()), said == "read" ? said : path.string() + said)
        << path;
}

TEST_F(DropFileOnDisk, ANameIsShownOnOneLine) {
  // A line feed and an escape byte are legal in a file name. Shown raw, the first would break the
  // message in two and the second could steer a terminal.
  std::filesystem::create_directory(folder_ / "a\nb\x1b");
  const std::filesystem::path odd = folder_ / "a\nb\x1b" / "DOOR32.SYS";
  std::ofstream(odd, std::ios::binary) << With_Line(3, "x");
  EXPECT_EQ(
      Read_Drop_File(odd.string()).error,
      folder_.string() + "/a\\x0Ab\\x1B/DOOR32.SYS line 3 (baud rate): \"x\" is not a number");
  // A name that is no kind of drop file is refused by its name.
  Write("node1.sys", Good);
  // The text in it is good, so only the name can be the reason.
  EXPECT_EQ(Read_Drop_File((folder_ / "node1.sys").string()).error,
            (folder_ / "node1.sys").string() +
                ": the door tells a drop file by its name, and this is none of DOOR32.SYS, "
                "DOOR.SYS, DORINFOx.DEF (x the node) and CHAIN.TXT");
}

// The descriptors line 2 can name, each made for real.
class CallerSocket : public DropFileOnDisk {
 protected:
  // The descriptors go first, then the base class removes the folder. An override that left out
  // the second step would leave the folder behind.
  void TearDown() override {
    for (int fd : opened_) ::close(fd);
    DropFileOnDisk::TearDown();
  }
  // Takes over closing the descriptor, so a test can use it at once and must not close it itself.
  int Keep(int fd) {
    opened_.push_back(fd);
    return fd;
  }
  // Both ends stay open until the test is over: with its partner closed, the other would no longer
  // have a live caller.
  std::pair<int, int> Pair(int type) {
    int fds[2] = {-1, -1};
    EXPECT_EQ(::socketpair(AF_UNIX, type, 0, fds), 0);
    return {Keep(fds[0]), Keep(fds[1])};
  }
  int Inet(int type) { return Keep(::socket(AF_INET, type, 0)); }
  int Listening() {
    const int fd = Inet(SOCK_STREAM);
    // The port stays 0, which lets the system choose a free one, so tests running side by side do
    // not collide.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(fd, 1), 0);
    return fd;
  }
  // A TCP connection over the loopback: the end the door would get.
  int Connected_Tcp() {
    // All in one thread: the system completes the connection from the listening queue, so connect
    // returns before accept is called. The port chosen for the listener has to be asked for first.
    const int server = Listening();
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length);
    const int client = Inet(SOCK_STREAM);
    EXPECT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address), length), 0);
    return Keep(::accept(server, nullptr, nullptr));
  }
  // What Prepare_Door says with comm type 2 and line 2 naming `fd`: empty when it takes it.
  std::string Said(int fd) {
    Write("DOOR32.SYS", With_Line(2, std::to_string(fd)));
    std::string error;
    const auto setup = frontend::door::Prepare_Door((folder_ / "DOOR32.SYS").string(), 7, error);
    if (!setup) return error.substr((folder_ / "DOOR32.SYS ").string().size());
    // A socket carries both directions, so the same descriptor must serve for reading and writing,
    // with telnet handling on.
    EXPECT_EQ(setup->connection.in_fd, fd);
    EXPECT_EQ(setup->connection.out_fd, fd);
    EXPECT_TRUE(setup->connection.telnet);
    return "";
  }
  std::vector<int> opened_;
};

TEST_F(CallerSocket, LineTwoMustNameAStreamSocketWithACallerOnIt) {
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  Keep(pipe_ends[0]);
  Keep(pipe_ends[1]);
  Write("file", "x");
  const int closed = 987;
  // The case needs a number that is not open; should 987 be in use, the test stops here instead of
  // failing with a misleading message.
  ASSERT_EQ(::fcntl(closed, F_GETFD), -1);
  const std::string standard =
      "; a telnet socket has a descriptor of 3 or more (comm type 0 is a caller on standard input "
      "and output)";
  // A refusal is compared by its end, so a case whose descriptor number is known only at run time
  // can leave that number out.
  struct Case {
    const char* what;
    int fd;
    std::string said;  // empty: taken
  };
  // The descriptors are opened while the table is built and all stay open through the loop, so no
  // two cases share a number. The two accepted ones are connected stream sockets, one local and
  // one TCP: the address family does not matter, but the type and a caller at the other end do.
  const Case cases[] = {
      {"a stream socket pair", Pair(SOCK_STREAM).second, ""},
      {"a TCP connection", Connected_Tcp(), ""},
      {"standard output", 1, "1 is standard output" + standard},
      {"standard error", 2, "2 is standard error" + standard},
      {"a closed descriptor", closed,
       std::to_string(closed) + " is not an open socket of this process"},
      {"a pipe", pipe_ends[0], std::to_string(pipe_ends[0]) + " is a pipe, not a socket"},
      {"a file", Keep(::open((folder_ / "file").c_str(), O_RDONLY)), "is a file, not a socket"},
      {"a folder", Keep(::open(folder_.c_str(), O_RDONLY)), "is a folder, not a socket"},
      {"/dev/null", Keep(::open("/dev/null", O_RDWR)), "is a character device, not a socket"},
      {"a UDP socket", Inet(SOCK_DGRAM), "is a socket, but not a stream socket"},
      {"a datagram socket pair", Pair(SOCK_DGRAM).first, "is a socket, but not a stream socket"},
      {"a listening socket", Listening(), "is a listening socket, not a caller's connection"},
      {"an unconnected socket", Inet(SOCK_STREAM), "is a socket with no caller connected"},
  };
  for (const Case& c : cases) {
    const std::string said = Said(c.fd);
    if (c.said.empty())
      EXPECT_EQ(said, "") << c.what;
    else
      EXPECT_TRUE(said.starts_with("line 2 (comm handle): ") && said.ends_with(c.said))
          << c.what << ": " << said;
  }
}

TEST_F(CallerSocket, TheSessionRulesAndAnAsciiCaller) {
  const int fd = Pair(SOCK_STREAM).first;
  Write("DOOR32.SYS", With_Line(2, std::to_string(fd)));
  std::string error;
  const auto open = frontend::door::Prepare_Door((folder_ / "DOOR32.SYS").string(), 7, error);
  ASSERT_TRUE(open) << error;
  EXPECT_EQ(open->rules.time_left, std::chrono::minutes(45));
  EXPECT_EQ(open->rules.idle_limit, std::chrono::minutes(7));
  EXPECT_FALSE(open->needs_ansi);

  // A board's "no limit" is a long time, not none at all.
  Write("DOOR32.SYS", With_Lines({{2, std::to_string(fd)}, {9, "200000000"}}));
  const auto unlimited = frontend::door::Prepare_Door((folder_ / "DOOR32.SYS").string(), 7, error);
  ASSERT_TRUE(unlimited) << error;
  EXPECT_EQ(unlimited->rules.time_left, std::chrono::minutes(frontend::door::Most_Minutes_Left));

  // Standard input and output need no handle, whatever line 2 says.
  Write("DOOR32.SYS", With_Lines({{1, "0"}, {2, "0"}, {10, "0"}}));
  const auto local = frontend::door::Prepare_Door((folder_ / "DOOR32.SYS").string(), 10, error);
  ASSERT_TRUE(local) << error;
  EXPECT_EQ(local->connection.in_fd, 0);
  EXPECT_EQ(local->connection.out_fd, 1);
  EXPECT_FALSE(local->connection.telnet);
  EXPECT_TRUE(local->needs_ansi);
}

}  // namespace
