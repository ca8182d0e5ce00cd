/*
 * Builds the bytes that clear the terminal and blacken whatever lies outside the page. A first
 * clear uses default colours; only if the page leaves a margin is a black pen set, and a second
 * clear or row-by-row blanks then fill it.
 */
#include "frontend/core/ansi/page_surround.h"

#include <algorithm>

#include "frontend/core/ansi/cell_encoding.h"
#include "pc/video.h"

namespace frontend::core {

namespace {

void Move_To(std::string& out, int column, int row) {
  out += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

// `count` blanks from the cursor on: REP where the terminal repeats a space.
void Blanks(std::string& out, int count, const Presentation& presentation) {
  // A count of 0 must stop here, or count - 1 would become a huge unsigned length.
  if (count <= 0) return;
  out += ' ';
  // From five blanks on REP is no longer than spaces: ESC [ 4 b takes four bytes, as four spaces
  // do.
  if (count > 4 && presentation.repeat != Repeat::None)
    out += "\x1b[" + std::to_string(count - 1) + 'b';
  else
    out.append(static_cast<std::size_t>(count - 1), ' ');
}

}  // namespace

std::string Render_Surround(const Layout& layout, const Presentation& presentation) {
  std::string out = "\x1b[0m\x1b[H\x1b[2J";
  const int left = layout.origin.column, top = layout.origin.row;
  // 100 columns with the page at column 10 leave 100 - 10 - 80 = 10; a terminal too narrow gives
  // 0.
  const int right = std::max(0, layout.columns - left - pc::Video::Columns);
  const int below = std::max(0, layout.rows - top - pc::Video::Rows);
  if (left <= 0 && top <= 0 && right == 0 && below == 0) return out;
  // Black on black: the pen's background is what an erase or a blank shows.
  Append_Sgr(out, Unknown_Pen, 0x00, true, presentation.colours);
  if (presentation.clear_in_colour) {
    out += "\x1b[2J";
  } else {
    for (int row = 0; row < layout.rows; ++row) {
      if (row < top || row >= top + pc::Video::Rows) {
        Move_To(out, 0, row);
        Blanks(out, layout.columns, presentation);
        continue;
      }
      if (left > 0) {
        Move_To(out, 0, row);
        Blanks(out, left, presentation);
      }
      if (right > 0) {
        Move_To(out, left + pc::Video::Columns, row);
        Blanks(out, right, presentation);
      }
    }
  }
  out += "\x1b[0m";
  return out;
}

}  // namespace frontend::core
