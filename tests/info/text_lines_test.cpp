#include "info/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Splits `bytes` fed in pieces of `piece` bytes, so that every way a line end, a line feed or
// the end-of-file byte can fall on a piece boundary is met.
Lines Split(const std::string& bytes, std::size_t piece) {
  Lines lines;
  info::LineSplitter splitter;
  const auto keep = [&](info::LinePlace line) {
    lines.push_back(bytes.substr(line.offset, line.length));
    return true;
  };
  bool more = true;
  for (std::size_t at = 0; more && at < bytes.size(); at += piece)
    more = splitter.Feed(std::string_view(bytes).substr(at, piece), keep);
  if (more) splitter.Finish(keep);
  return lines;
}

TEST(LineSplitter, CutsLinesAsDosTextFilesAreRead) {
  const std::string x255(255, 'x');
  struct Case {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"abc", {"abc"}},              // a last line without CR counts
      {"abc\r\n", {"abc"}},          // ...and a final CR LF adds no empty line
      {"a\r\nb\r\n", {"a", "b"}},    //
      {"a\rb", {"a", "b"}},          // CR alone ends a line
      {"a\r\r\nb", {"a", "", "b"}},  //
      {"a\r\n\nb", {"a", "\nb"}},    // only one LF goes with the CR
      {"a\nb\r\n", {"a\nb"}},        // a lone LF is a character of the line
      {"ab\x1A"
       "cd\r\nef",
       {"ab"}},  // Ctrl-Z ends the file mid-line
      {"ab\r\n\x1A"
       "cd",
       {"ab"}},  //
      {"\x1A"
       "abc",
       {}},                                            //
      {std::string(300, 'x') + "\r\nz", {x255, "z"}},  // 255 kept, the rest of the line skipped
      {x255 + "\r\n", {x255}},                         //
      {std::string(600, 'x'), {x255}},                 //
      {std::string("\t\xE0\x00\xFF", 4), {std::string("\t\xE0\x00\xFF", 4)}},  // no translation
      // Long enough to be searched 64 bytes at a time: a CR LF across the 64-byte boundary, and
      // Ctrl-Z well inside a block.
      {std::string(63, 'a') + "\r\nb", {std::string(63, 'a'), "b"}},
      {std::string(100, 'c') + "\x1A" + std::string(100, 'd') + "\r\n", {std::string(100, 'c')}},
  };
  for (const Case& c : cases) {
    for (std::size_t piece : {1, 2, 3, 7, 256, 100000}) {
      EXPECT_EQ(Split(c.bytes, piece), c.lines)
          << "bytes " << testing::PrintToString(c.bytes) << " in pieces of " << piece;
    }
  }
}

TEST(LineSplitter, StopsWhenTheLineTakerSaysSo) {
  info::LineSplitter splitter;
  std::vector<info::LinePlace> lines;
  const auto take_two = [&](info::LinePlace line) {
    lines.push_back(line);
    return lines.size() < 2;
  };
  EXPECT_FALSE(splitter.Feed("a\r\nbc\r\nd\r\n", take_two));
  EXPECT_FALSE(splitter.Feed("e\r\n", take_two));
  splitter.Finish(take_two);
  EXPECT_EQ(lines, (std::vector<info::LinePlace>{{0, 1}, {3, 2}}));
}

}  // namespace
