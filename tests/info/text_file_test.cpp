#include "info/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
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

// The two ways a file is read: in one go on this thread, and in small pieces on threads.
std::vector<std::pair<const char*, info::ReadPlan>> Both_Plans() {
  info::ReadPlan here;
  here.parallel_from_bytes = UINT64_MAX;
  info::ReadPlan threads;
  threads.parallel_from_bytes = 0;
  threads.pieces.piece_bytes = 4096;
  threads.pieces.threads = 3;
  return {{"on this thread", here}, {"on threads", threads}};
}

std::string Numbered_Lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

TEST_F(TextFileTest, AFileThatGrowsWhileReadIsReadAsFarAsItReachedWhenOpened) {
  for (const auto& [how, plan] : Both_Plans()) {
    const std::string text = Numbered_Lines(20'000);  // about 240 KiB: many pieces either way
    dir.Write("VKCNEWS.NOT", text);
    std::ofstream more("VKCNEWS.NOT", std::ios::binary | std::ios::app);
    int grown = 0;
    pc::Heap heap(std::size_t{64} << 20);  // room for every line the file ever gets
    TextList lines(heap);
    // Every piece read, the file grows by more than was read: followed, it would never end.
    const auto grow = [&] {
      more << Numbered_Lines(5'000) << std::flush;
      ++grown;
    };
    EXPECT_EQ(Load_Text_File("VKCNEWS.NOT", lines, plan, grow), LoadStatus::All_Read) << how;
    EXPECT_GT(grown, 5) << how;
    ASSERT_EQ(lines.Count(), 20'000) << how;
    EXPECT_EQ(lines.Line(20'000), "line 19999") << how;
  }
}

TEST_F(TextFileTest, WhatIsCalledBetweenPiecesCanEndALongLoad) {
  struct Ended {};
  for (const auto& [how, plan] : Both_Plans()) {
    // A sparse file far longer than a test may take to read: it costs no disk.
    { std::ofstream("VKCNEWS.NOT") << "first\r\n"; }
    std::filesystem::resize_file("VKCNEWS.NOT", std::uintmax_t{64} << 30);
    int calls = 0;
    pc::Heap heap;
    auto lines = std::make_unique<TextList>(heap);
    const auto end_at_the_tenth = [&] {
      if (++calls == 10) throw Ended{};
    };
    EXPECT_THROW(Load_Text_File("VKCNEWS.NOT", *lines, plan, end_at_the_tenth), Ended) << how;
    EXPECT_EQ(calls, 10) << how;
    EXPECT_EQ(lines->Count(), 1) << how;  // the zeros after the first line are one long line
    lines.reset();
    EXPECT_EQ(heap.Mem_Avail(), pc::Heap().Mem_Avail()) << how;  // the list gave back its memory
  }
}

}  // namespace
