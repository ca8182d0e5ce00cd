#include "info/text_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using info::TextList;

TEST(TextList, HoldsLinesByNumberAndKnowsTheLongest) {
  pc::Heap heap;
  TextList list(heap);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Longest(), 0);
  EXPECT_FALSE(list.Line(1));
  for (const char* line : {"first", "", "the longest line", "last"}) ASSERT_TRUE(list.Append(line));
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Longest(), 16);
  EXPECT_EQ(list.Line(1), "first");
  EXPECT_EQ(list.Line(2), "");
  EXPECT_EQ(list.Line(4), "last");
  EXPECT_EQ(list.Line(3), "the longest line");
  EXPECT_FALSE(list.Line(0));
  EXPECT_FALSE(list.Line(-7));
  EXPECT_FALSE(list.Line(5));
}

TEST(TextList, WalksFromTheNearestOfFirstLastAndCurrent) {
  pc::Heap heap(64 * 1024 * 1024);
  TextList list(heap);
  for (int i = 1; i <= 100000; ++i) ASSERT_TRUE(list.Append(std::to_string(i)));
  struct Step {
    std::int32_t line;
    std::int32_t steps;
  } walk[] = {
      {1, 0},      {100000, 0}, {50000, 49999}, {50000, 0}, {50018, 18},
      {49982, 36}, {99990, 10}, {3, 2},         {99999, 1}, {99000, 999},
  };
  for (const Step& s : walk) {
    EXPECT_EQ(list.Line(s.line), std::to_string(s.line));
    EXPECT_EQ(list.Last_Steps(), s.steps) << "line " << s.line;
  }
}

TEST(TextList, BooksEachLineExactlyAndGivesItAllBack) {
  pc::Heap heap(10000);
  {
    TextList list(heap);
    ASSERT_TRUE(list.Append("abc"));
    EXPECT_EQ(heap.Mem_Avail(), 10000 - TextList::Entry_Record_Bytes - 3);
    ASSERT_TRUE(list.Append(""));
    EXPECT_EQ(heap.Mem_Avail(), 10000 - 2 * TextList::Entry_Record_Bytes - 3);
  }
  EXPECT_EQ(heap.Mem_Avail(), 10000);
}

TEST(TextList, StopsAddingWhenMemoryRunsOut) {
  const std::size_t entry = TextList::Entry_Record_Bytes;
  {
    // Room for one whole line and the next entry, but not for its text: the entry is kept empty.
    pc::Heap heap(entry + 5 + entry + 4);
    TextList list(heap);
    EXPECT_TRUE(list.Append("hello"));
    EXPECT_FALSE(list.Append("world"));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Line(2), "");
    EXPECT_EQ(list.Longest(), 5);
  }
  {
    // 16 bytes or less free: no entry at all.
    pc::Heap heap(entry + 5 + 16);
    TextList list(heap);
    EXPECT_TRUE(list.Append("hello"));
    EXPECT_FALSE(list.Append("x"));
    EXPECT_EQ(list.Count(), 1);
  }
  {
    // Just enough for the text too.
    pc::Heap heap(entry + 22);
    TextList list(heap);
    EXPECT_TRUE(list.Append(std::string(22, 'y')));
    EXPECT_EQ(heap.Mem_Avail(), 0u);
  }
}

}  // namespace
