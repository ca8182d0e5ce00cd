/*
 * Tests a list that keeps only where each line lies in a file and fetches the text from the file's
 * descriptor when a line is asked for. Read_From hands over the descriptor, Append adds places in
 * file order and books memory on the heap, and Line walks to an entry by its number, counted from
 * 1. The heap has a set size, so the tests can check the booking to the byte and make it run out
 * at a chosen point.
 */
#include "info/text_list.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using info::LinePlace;
using info::TextList;

// A file holding the given lines one after another (each ended by CR LF), and where each is.
struct LinesFile {
  explicit LinesFile(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
      // Taken before the line is added, so the size so far is the line's offset. The length leaves
      // out CR LF: "first" is at 0 with 5 bytes and the empty line after it at 7 with 0.
      places.push_back({bytes.size(), line.size()});
      bytes += line + "\r\n";
    }
    dir.Write("lines", bytes);
  }
  std::string Path() const { return (dir.Path() / "lines").string(); }
  // The list reads from a descriptor of its own, which it closes.
  int Open() const { return open(Path().c_str(), O_RDONLY | O_CLOEXEC); }

  test::TempDir dir;
  std::vector<LinePlace> places;
};

TEST(TextList, HoldsLinesByNumberAndKnowsTheLongest) {
  const LinesFile file({"first", "", "the longest line", "last"});
  pc::Heap heap;
  TextList list(heap);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Longest(), 0);
  // A number outside the list gives no value at all, which differs from the empty string that an
  // empty line gives.
  EXPECT_FALSE(list.Line(1));
  list.Read_From(file.Open());
  for (const LinePlace& place : file.places) ASSERT_TRUE(list.Append(place));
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
  std::vector<std::string> numbers;
  for (int i = 1; i <= 100000; ++i) numbers.push_back(std::to_string(i));
  const LinesFile file(numbers);
  pc::Heap heap(64 * 1024 * 1024);
  TextList list(heap);
  list.Read_From(file.Open());
  for (const LinePlace& place : file.places) ASSERT_TRUE(list.Append(place));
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
  const LinesFile file({"abc", ""});
  pc::Heap heap(10000);
  {
    TextList list(heap);
    list.Read_From(file.Open());
    ASSERT_TRUE(list.Append(file.places[0]));
    // Only the 3 bytes of "abc" are booked beside the entry, without its CR LF or any rounding up.
    // The empty line below costs an entry alone.
    EXPECT_EQ(heap.Mem_Avail(), 10000 - TextList::Entry_Record_Bytes - 3);
    ASSERT_TRUE(list.Append(file.places[1]));
    EXPECT_EQ(heap.Mem_Avail(), 10000 - 2 * TextList::Entry_Record_Bytes - 3);
  }
  EXPECT_EQ(heap.Mem_Avail(), 10000);
}

TEST(TextList, StopsAddingWhenMemoryRunsOut) {
  const std::size_t entry = TextList::Entry_Record_Bytes;
  const LinesFile file({"hello", "world", std::string(22, 'y')});
  {
    // Room for one whole line and the next entry, but not for its text: the entry is kept empty.
    pc::Heap heap(entry + 5 + entry + 4);
    TextList list(heap);
    list.Read_From(file.Open());
    EXPECT_TRUE(list.Append(file.places[0]));
    // False does not mean that nothing was added: "world" needs 5 bytes and 4 are left, so its
    // entry stays in the list with no text.
    EXPECT_FALSE(list.Append(file.places[1]));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Line(2), "");
    EXPECT_EQ(list.Longest(), 5);
  }
  {
    // 16 bytes or less free: no entry at all.
    pc::Heap heap(entry + 5 + 16);
    TextList list(heap);
    list.Read_From(file.Open());
    EXPECT_TRUE(list.Append(file.places[0]));
    EXPECT_FALSE(list.Append(file.places[1]));
    EXPECT_EQ(list.Count(), 1);
  }
  {
    // Just enough for the text too.
    pc::Heap heap(entry + 22);
    TextList list(heap);
    list.Read_From(file.Open());
    EXPECT_TRUE(list.Append(file.places[2]));
    EXPECT_EQ(heap.Mem_Avail(), 0u);
    EXPECT_EQ(list.Line(1), std::string(22, 'y'));
  }
}

TEST(TextList, AFileCutShortWhileShownLosesOnlyWhatIsGone) {
  const LinesFile file({"kept", "half gone", "all gone"});
  pc::Heap heap;
  TextList list(heap);
  list.Read_From(file.Open());
  for (const LinePlace& place : file.places) ASSERT_TRUE(list.Append(place));
  // "kept" and its CR LF take 6 bytes, so cutting at 10 leaves the 4 bytes "half" of the second
  // line. The third began at 17, past the new end, and reads as empty while still being counted.
  ASSERT_EQ(truncate(file.Path().c_str(), 10), 0);
  EXPECT_EQ(list.Line(1), "kept");
  EXPECT_EQ(list.Line(2), "half");
  EXPECT_EQ(list.Line(3), "");
  EXPECT_EQ(list.Count(), 3);
}

}  // namespace
