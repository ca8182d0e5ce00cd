#include "frontend/door/drop_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "frontend/door/door_setup.h"

namespace {

using frontend::door::CommType;
using frontend::door::Emulation;
using frontend::door::Parse_Drop_File;
using frontend::door::Read_Drop_File;

constexpr std::string_view Good =
    "2\r\n5\r\n38400\r\nThe Board 1.0\r\n17\r\nZip Zap\r\nZipZap\r\n50\r\n45\r\n1\r\n3\r\n";

// The good file with some lines replaced.
std::string With_Lines(std::initializer_list<std::pair<int, std::string_view>> changes) {
  std::string s;
  std::string_view rest = Good;
  for (int line = 1; !rest.empty(); ++line) {
    const auto end = rest.find("\r\n");
    std::string text(rest.substr(0, end));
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
  EXPECT_EQ(d.minutes_left, 45);
  EXPECT_EQ(d.emulation, Emulation::Ansi);
  EXPECT_EQ(d.node, 3);
}

TEST(DropFile, AcceptsOrRefusesByTheTable) {
  std::string lf(Good);
  std::erase(lf, '\r');
  std::string no_last_end(Good);
  no_last_end.resize(no_last_end.size() - 2);
  struct Case {
    const char* what;
    std::string text;
    std::string error;  // empty: accepted
  };
  const Case cases[] = {
      {"LF ends", lf, ""},
      {"no end after the last line", no_last_end, ""},
      {"blanks around numbers", With_Line(9, " 45 "), ""},
      {"more lines than eleven", std::string(Good) + "extra\r\n", ""},
      {"comm type 0", With_Line(1, "0"), ""},
      {"emulation 0 is read; the door refuses the caller later", With_Line(10, "0"), ""},
      {"empty file", "", "F line 1 (comm type): missing: the file has 0 lines, a drop file has 11"},
      {"short", "2\r\n5\r\n38400\r\n",
       "F line 4 (BBS name): missing: the file has 3 lines, a drop file has 11"},
      {"ten lines", std::string(Good.substr(0, Good.size() - 3)),
       "F line 11 (node number): missing: the file has 10 lines, a drop file has 11"},
      {"comm type 1", With_Line(1, "1"),
       "F line 1 (comm type): 1 is a serial port, which this door cannot use; give 0 (standard "
       "input and output) or 2 (a telnet socket)"},
      {"comm type 3", With_Line(1, "3"), "F line 1 (comm type): 3 is not one of 0..2"},
      {"non-numeric handle", With_Line(2, "five"),
       "F line 2 (comm handle): \"five\" is not a number"},
      {"negative minutes", With_Line(9, "-3"), "F line 9 (minutes left): \"-3\" is not a number"},
      {"number and text", With_Line(3, "38400 N81"),
       "F line 3 (baud rate): \"38400 N81\" is not a number"},
      {"empty number", With_Line(11, ""), "F line 11 (node number): \"\" is not a number"},
      {"too big a handle", With_Line(2, "99999999999"),
       "F line 2 (comm handle): 99999999999 is not one of 0..2147483647"},
      {"emulation 5", With_Line(10, "5"), "F line 10 (emulation): 5 is not one of 0..4"},
      {"the first bad line is named", With_Lines({{8, "x"}, {1, "7"}}),
       "F line 1 (comm type): 7 is not one of 0..2"},
  };
  for (const Case& c : cases) {
    const auto result = Parse_Drop_File(c.text, "F");
    EXPECT_EQ(result.error, c.error) << c.what;
    EXPECT_EQ(result.file.has_value(), c.error.empty()) << c.what;
  }
  const auto ascii = Parse_Drop_File(With_Line(10, "0"), "F");
  ASSERT_TRUE(ascii.file);
  EXPECT_EQ(ascii.file->emulation, Emulation::Ascii);
}

class DropFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("vkc-drop-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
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
  const auto missing = Read_Drop_File((folder_ / "DORINFO1.DEF").string());
  EXPECT_FALSE(missing.file);
  EXPECT_EQ(missing.error, (folder_ / "DORINFO1.DEF").string() +
                               ": cannot read the drop file (No such file or directory)");
  std::filesystem::remove(folder_ / "door32.sys");
  EXPECT_EQ(Read_Drop_File(folder_.string()).error,
            folder_.string() + ": no DOOR32.SYS in this folder");
}

TEST_F(DropFileOnDisk, TheSocketMustBeOpenAndAnAsciiCallerIsTurnedAway) {
  const int fd = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(fd, 0);
  Write("DOOR32.SYS", With_Line(2, std::to_string(fd)));
  std::string error;
  const auto open = frontend::door::Prepare_Door((folder_ / "DOOR32.SYS").string(), 7, error);
  ASSERT_TRUE(open) << error;
  EXPECT_EQ(open->connection.in_fd, fd);
  EXPECT_EQ(open->connection.out_fd, fd);
  EXPECT_TRUE(open->connection.telnet);
  EXPECT_EQ(open->rules.time_left, std::chrono::minutes(45));
  EXPECT_EQ(open->rules.idle_limit, std::chrono::minutes(7));
  EXPECT_FALSE(open->needs_ansi);
  ::close(fd);
  EXPECT_FALSE(frontend::door::Prepare_Door((folder_ / "DOOR32.SYS").string(), 7, error));
  EXPECT_EQ(error, (folder_ / "DOOR32.SYS").string() + " line 2 (comm handle): " +
                       std::to_string(fd) + " is not an open socket of this process");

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
