#include "info/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "info/work_directory.h"
#include "support/temp_dir.h"

namespace {

using info::Find_In_Current_Directory;
using info::Load_Text_File;
using info::LoadStatus;
using info::TextList;

struct TextFileTest : testing::Test {
  test::WorkDirectory dir;
};

TEST_F(TextFileTest, FindsTheNameExactlyOrElseIgnoringCase) {
  EXPECT_FALSE(Find_In_Current_Directory("VKCNEWS.NOT"));
  dir.Write("vkcNews.not", "lower");
  EXPECT_EQ(Find_In_Current_Directory("VKCNEWS.NOT"), "vkcNews.not");
  dir.Write("VKCNEWS.NOT", "exact");
  EXPECT_EQ(Find_In_Current_Directory("VKCNEWS.NOT"), "VKCNEWS.NOT");  // the exact name wins
  dir.Write("VKCRULES.NOTE", "longer name");
  EXPECT_FALSE(Find_In_Current_Directory("VKCRULES.NOT"));
  std::filesystem::create_directory("vkcrules.not");
  EXPECT_EQ(Find_In_Current_Directory("VKCRULES.NOT"), "vkcrules.not");  // any kind of entry
}

TEST(TextFile, OfSeveralNamesMatchingIgnoringCaseTakesTheFirstInByteOrder) {
  // Made in both orders, so that the order a file system lists them in cannot decide.
  for (const bool upper_first : {true, false}) {
    const test::TempDir dir;
    for (const char* name : upper_first ? std::vector{"VkcNews.Not", "vkcnews.not", "vkcNEWS.NOT"}
                                        : std::vector{"vkcNEWS.NOT", "vkcnews.not", "VkcNews.Not"})
      dir.Write(name, name);
    EXPECT_EQ(info::Find_In_Directory("VKCNEWS.NOT", dir.Path().string()),
              (dir.Path() / "VkcNews.Not").string());
  }
}

TEST_F(TextFileTest, ReadsTheLinesOfARegularFile) {
  dir.Write("VKCNEWS.NOT", "one\r\ntwo\nstill two\r\n\r\nfour\x1Anot read");
  pc::Heap heap;
  TextList lines(heap);
  EXPECT_EQ(Load_Text_File("VKCNEWS.NOT", lines), LoadStatus::All_Read);
  ASSERT_EQ(lines.Count(), 4);
  EXPECT_EQ(lines.Line(2), "two\nstill two");
  EXPECT_EQ(lines.Line(3), "");
  EXPECT_EQ(lines.Line(4), "four");
  EXPECT_EQ(lines.Longest(), 13);
}

TEST_F(TextFileTest, OpensNothingButARegularFile) {
  std::filesystem::create_directory("VKCRULES.NOT");
  ASSERT_EQ(mkfifo("pipe", 0600), 0);  // nobody writes to it: opening it plainly would hang
  for (const char* path : {"VKCRULES.NOT", "pipe", "/dev/zero", "missing"}) {
    pc::Heap heap;
    TextList lines(heap);
    EXPECT_EQ(Load_Text_File(path, lines), LoadStatus::Not_Opened) << path;
    EXPECT_EQ(lines.Count(), 0) << path;
  }
}

TEST_F(TextFileTest, StopsEarlyWhenMemoryRunsOut) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += std::string(30, 'a' + i % 26) + "\r\n";
  dir.Write("VKCNEWS.NOT", text);
  // Room for three whole lines and a fourth entry without its text.
  pc::Heap heap(4 * TextList::Entry_Record_Bytes + 3 * 30 + 29);
  TextList lines(heap);
  EXPECT_EQ(Load_Text_File("VKCNEWS.NOT", lines), LoadStatus::Stopped_Early);
  EXPECT_EQ(lines.Count(), 4);
  EXPECT_EQ(lines.Line(3), std::string(30, 'c'));
  EXPECT_EQ(lines.Line(4), "");
}

TEST_F(TextFileTest, AnEmptyFileHasNoLines) {
  dir.Write("VKCNEWS.NOT", "");
  pc::Heap heap;
  TextList lines(heap);
  EXPECT_EQ(Load_Text_File("VKCNEWS.NOT", lines), LoadStatus::All_Read);
  EXPECT_EQ(lines.Count(), 0);
  EXPECT_EQ(lines.Longest(), 0);
}

}  // namespace
