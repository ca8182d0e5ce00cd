#include "frontend/core/raster/cursor_lines.h"

#include <algorithm>

#include "pc/video.h"

namespace frontend::core {

namespace {
constexpr int Cga_Last_Line = 7;
constexpr int Lowest = Cell_Lines - 1;
}  // namespace

std::optional<ScanLines> Cursor_Scan_Lines(std::uint8_t start, std::uint8_t end) {
  if (start & pc::Video::Cursor_Hidden_Bit) return std::nullopt;
  const int first = start & 0x1F, last = end & 0x1F;
  if (first > last) return std::nullopt;
  if (last > Cga_Last_Line) return ScanLines{std::min(first, Lowest), std::min(last, Lowest)};
  if (last <= 3) return ScanLines{first, last};
  if (first + 2 < last) return ScanLines{first > 2 ? Cell_Lines / 2 : first, Lowest};
  // A thin cursor keeps its height and ends one line above the cell's last, as on a VGA.
  return ScanLines{first - last + Lowest - 1, Lowest - 1};
}

}  // namespace frontend::core
