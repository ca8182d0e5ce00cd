/*
 * Checks a run of screen cells against CP437 text, looking each byte up in text::Cp437_Unicode to
 * compare code points.
 */
#include "vt_cells.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "text/cp437.h"

namespace test {

// Bits 0 and 2 swap: 1 gives 4, 6 gives 3. Higher bits drop out.
int Ansi(int bios) {
  return ((bios & 1) << 2) | (bios & 2) | ((bios & 4) >> 2);
}

void Expect_Cells(const vt::Screen& s, int column, int row, std::string_view cp437, int fore,
                  int back, const char* what, std::optional<bool> bold) {
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    const vt::Cell& cell = s.At(column + static_cast<int>(i), row);
    // Without the cast, bytes from 0x80 up could index the table negatively.
    const auto ch = static_cast<std::uint8_t>(cp437[i]);
    EXPECT_EQ(cell.ch, text::Cp437_Unicode[ch]) << what << " at " << i;
    if (ch != ' ') {
      EXPECT_EQ(cell.pen.fore, fore) << what << " at " << i;
      if (bold) {
        EXPECT_EQ(cell.pen.bold, *bold) << what << " at " << i;
      }
    }
    EXPECT_EQ(cell.pen.back, back) << what << " at " << i;
  }
}

}  // namespace test
