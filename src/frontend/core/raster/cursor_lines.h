// Which scan lines of a 16-line character cell the cursor covers. Programs set the cursor type
// in the CGA's terms of an 8-line cell (start and end lines 0..7); a VGA BIOS stretches such a
// shape to its 16-line cell: a thin cursor near the bottom becomes the same lines above the
// cell's last, a tall one reaches the bottom, one that starts low fills the lower half, and one
// in the top four lines stays where it is.
#pragma once

#include <cstdint>
#include <optional>

namespace frontend::core {

struct ScanLines {
  int first = 0;
  int last = 0;
  bool operator==(const ScanLines&) const = default;
};

inline constexpr int Cell_Lines = 16;

// None when the cursor does not show: bit 5 of the start line, or a start below the end.
std::optional<ScanLines> Cursor_Scan_Lines(std::uint8_t start, std::uint8_t end);

}  // namespace frontend::core
