#include "picture_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pictures::Page;

// Every character code and every attribute byte, blink bit included, somewhere on the page.
Page Every_Byte() {
  Page page{};
  for (std::size_t cell = 0; cell < 2000; ++cell) {
    page[cell * 2] = static_cast<std::uint8_t>(cell % 256);
    page[cell * 2 + 1] = static_cast<std::uint8_t>((cell * 7 + cell / 256) % 256);
  }
  return page;
}

Page Blank_Page() {
  Page page{};
  for (std::size_t i = 0; i < page.size(); i += 2) {
    page[i] = ' ';
    page[i + 1] = 0x07;
  }
  return page;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Line numbers (0-based) of the layers' headers in a canonical source.
std::size_t Header_Line(const std::vector<std::string>& lines, const std::string& header) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == header) return i;
  ADD_FAILURE() << "no " << header;
  return 0;
}

std::string Bytes(const Page& page) {
  return std::string(reinterpret_cast<const char*>(page.data()), page.size());
}

TEST(PictureCodec, AnyPageRoundTripsThroughSourceAndBinByteForByte) {
  const Page page = Every_Byte();
  const std::string source = pictures::To_Source(page);

  pictures::ReadResult read = pictures::From_Source(source);
  ASSERT_TRUE(read.page) << read.error;
  EXPECT_EQ(*read.page, page);
  EXPECT_EQ(pictures::To_Source(*read.page), source);

  pictures::ReadResult bin = pictures::From_Bin(Bytes(page));
  ASSERT_TRUE(bin.page) << bin.error;
  EXPECT_EQ(*bin.page, page);
}

TEST(PictureCodec, BlanksOfCode255AndCode0AreMarkedAndTrailingBlanksDropped) {
  Page page = Blank_Page();
  page[0] = 255;    // row 1, column 1
  page[2] = 0;      // row 1, column 2
  page[160] = 'x';  // row 2, column 1
  page[162] = 255;  // row 2, column 2, then blanks to the end of the row
  page[320] = '#';  // row 3 starts like a comment, but rows are counted, not parsed
  const std::vector<std::string> lines = Lines(pictures::To_Source(page));
  const std::size_t glyphs = Header_Line(lines, "[glyphs]");
  EXPECT_EQ(lines[glyphs + 1], "\u00A4\u2400");
  EXPECT_EQ(lines[glyphs + 2], "x\u00A4");
  EXPECT_EQ(lines[glyphs + 3], "#");
  EXPECT_EQ(lines[glyphs + 4], "");

  // What editors do to text: CR LF line ends, a byte order mark, U+00A0 for the no-break
  // blank, blanks kept at the end of a line or dropped.
  std::vector<std::string> edited = lines;
  edited[glyphs + 1] = "\u00A0\u2400   ";
  std::string text = "\xEF\xBB\xBF";
  for (const std::string& line : edited) text += line + "\r\n";
  pictures::ReadResult read = pictures::From_Source(text);
  ASSERT_TRUE(read.page) << read.error;
  EXPECT_EQ(*read.page, page);
}

TEST(PictureCodec, MalformedSourcesAreRefusedWithTheLine) {
  const std::vector<std::string> good = Lines(pictures::To_Source(Blank_Page()));
  const std::size_t glyphs = Header_Line(good, "[glyphs]");
  const std::size_t fore = Header_Line(good, "[foreground]");
  const std::size_t back = Header_Line(good, "[background]");

  struct Case {
    const char* what;
    std::size_t line;  // 0-based line to change
    std::string replacement;
    std::size_t error_line;  // 1-based line the error names
  };
  const std::vector<Case> cases = {
      {"a misspelt header", glyphs, "[glyph]", glyphs + 1},
      {"81 cells", glyphs + 5, std::string(81, 'x'), glyphs + 6},
      {"a character outside code page 437", glyphs + 2, "ab\u20AC", glyphs + 3},
      {"a control character", glyphs + 2, "\t", glyphs + 3},
      {"malformed UTF-8", glyphs + 2, "\xC3", glyphs + 3},
      {"a short colour row", fore + 3, std::string(79, '7'), fore + 4},
      {"a long colour row", back + 25, std::string(81, '0'), back + 26},
      {"a colour that is no hex digit", back + 1, std::string(40, '0') + "g" + std::string(39, '0'),
       back + 2},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = good;
    lines[c.line] = c.replacement;
    pictures::ReadResult read = pictures::From_Source(Join(lines));
    EXPECT_FALSE(read.page) << c.what;
    EXPECT_EQ(read.error.rfind("line " + std::to_string(c.error_line) + ":", 0), 0u)
        << c.what << ": " << read.error;
  }

  std::vector<std::string> short_layer = good;
  short_layer.erase(short_layer.begin() + static_cast<std::ptrdiff_t>(fore) + 25);
  EXPECT_FALSE(pictures::From_Source(Join(short_layer)).page);
  std::vector<std::string> extra = good;
  extra.push_back("stray");
  EXPECT_FALSE(pictures::From_Source(Join(extra)).page);
  std::vector<std::string> cut(good.begin(), good.end() - 1);
  EXPECT_FALSE(pictures::From_Source(Join(cut)).page);
  EXPECT_FALSE(pictures::From_Source("").page);
}

TEST(PictureCodec, BinFromAnEditorMayCarryAMetadataRecord) {
  const Page page = Every_Byte();
  const std::string bytes = Bytes(page);

  std::string record = "SAUCE00" + std::string(121, ' ');
  record[104] = 0;  // no comment lines
  std::string with_record = bytes + "\x1A" + record;
  pictures::ReadResult read = pictures::From_Bin(with_record);
  ASSERT_TRUE(read.page) << read.error;
  EXPECT_EQ(*read.page, page);

  record[104] = 2;  // two comment lines of 64 bytes after a "COMNT" id
  std::string with_comments = bytes + "\x1A" + "COMNT" + std::string(128, 'c') + record;
  read = pictures::From_Bin(with_comments);
  ASSERT_TRUE(read.page) << read.error;
  EXPECT_EQ(*read.page, page);

  EXPECT_FALSE(pictures::From_Bin(bytes.substr(1)).page);
  EXPECT_FALSE(pictures::From_Bin(bytes + "x").page);
  EXPECT_FALSE(pictures::From_Bin(bytes + bytes).page);  // a taller page is not ours
}

}  // namespace
