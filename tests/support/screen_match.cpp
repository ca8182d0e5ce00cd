/*
 * Reads cells back from the machine's video and compares them with what a test expects. Callers
 * count columns and rows from 1 but the video counts from 0, so Text_At and Attr_At subtract 1.
 * Shows checks the text, then the attributes, and reports the first mismatch.
 */
#include "support/screen_match.h"

#include <cstdio>

#include "text/cp437.h"

namespace test {

std::string Text_At(const pc::Machine& machine, int x, int y, int length) {
  std::string out;
  // Stops at the right edge: x = Columns with length 5 gives one character, so an expected text
  // running past the edge fails to match instead of wrapping.
  for (int i = 0; i < length && x + i <= pc::Video::Columns; ++i)
    out += static_cast<char>(machine.video().Char_At(x + i - 1, y - 1));
  return out;
}

std::string Row_Text(const pc::Machine& machine, int y) {
  return Text_At(machine, 1, y, pc::Video::Columns);
}

std::uint8_t Attr_At(const pc::Machine& machine, int x, int y) {
  return machine.video().Attr_At(x - 1, y - 1);
}

testing::AssertionResult Shows_Text(const pc::Machine& machine, int x, int y,
                                    std::string_view text) {
  const std::string seen = Text_At(machine, x, y, static_cast<int>(text.size()));
  if (seen == text) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "at column " << x << ", row " << y << " expected \"" << text::Cp437_To_Utf8(text)
         << "\" but the screen shows \"" << text::Cp437_To_Utf8(seen) << "\"";
}

testing::AssertionResult Shows(const pc::Machine& machine, int x, int y, std::string_view text,
                               screen::Colour fore, screen::Colour back) {
  // A full text match also proves that the text fits in the row, which keeps the attribute loop
  // inside it.
  auto result = Shows_Text(machine, x, y, text);
  if (!result) return result;
  const std::uint8_t want = screen::Attribute(fore, back);
  for (int i = 0; i < static_cast<int>(text.size()); ++i) {
    const std::uint8_t got = Attr_At(machine, x + i, y);
    if (got != want) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "attribute %02Xh at column %d, row %d, expected %02Xh", got,
                    x + i, y, want);
      return testing::AssertionFailure()
             << buf << " (text \"" << text::Cp437_To_Utf8(text) << "\")";
    }
  }
  return testing::AssertionSuccess();
}

}  // namespace test
