/*
 * Turns the PC's text page into terminal bytes. Render compares the page with the TerminalState,
 * appends what differs and updates that state as it goes, so its output must reach the terminal in
 * full and in order, or the state must be forgotten. The exit picture and the too-small notice use
 * no such state and can be written whatever was shown before.
 */
#include "frontend/terminal/renderer.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "frontend/terminal/cell_encoding.h"
#include "frontend/terminal/cursor_moves.h"

namespace frontend::terminal {

namespace {

constexpr int Columns = pc::Video::Columns;
constexpr int Rows = pc::Video::Rows;

// Each cell takes two bytes, the character and then its attribute: with 80 columns, column 3 of
// row 2 starts at (160 + 3) * 2 = 326.
std::size_t At(int column, int row) {
  return static_cast<std::size_t>(row * Columns + column) * 2;
}

// Whether a cell that is already right would come out the same if written again with this pen.
bool Same_With_Pen(std::uint8_t ch, std::uint8_t attr, int pen) {
  // A negative pen is an unknown one, so no cell can be counted on to come out the same.
  if (pen < 0) return false;
  if (attr == pen) return true;
  // A blank shows no foreground, so only the background nibble must agree: a blank with 0x17 comes
  // out right under pen 0x1E.
  return Is_Blank(ch) && (attr & 0xF0) == (pen & 0xF0);
}

void Append_Cursor_Look(std::string& out, TerminalState& shown, const CursorView& cursor,
                        const Presentation& presentation) {
  if (!cursor.visible) {
    // The state is compared with exactly 0 and 1, so any other value makes the next call send the
    // sequence.
    if (shown.cursor_visible != 0) out += "\x1b[?25l";
    shown.cursor_visible = 0;
    return;
  }
  // The shape goes out before the cursor is shown, so it does not appear in its old shape first. A
  // hidden cursor returns above, which leaves a changed shape to be sent when it shows again.
  const int underline = cursor.underline ? 1 : 0;
  if (shown.cursor_underline != underline) {
    if (presentation.cursor_shapes == CursorShapes::Decscusr)
      out += cursor.underline ? "\x1b[3 q" : "\x1b[1 q";  // blinking, as a PC's cursor
    else if (presentation.cursor_shapes == CursorShapes::LinuxConsole)
      out += cursor.underline ? "\x1b[?2c" : "\x1b[?6c";
    shown.cursor_underline = underline;
  }
  if (shown.cursor_visible != 1) out += "\x1b[?25h";
  shown.cursor_visible = 1;
}

}  // namespace

CursorView Cursor_Of(const pc::Video& video) {
  CursorView c;
  c.column = std::clamp(video.Cursor_Col(), 0, Columns - 1);
  c.row = std::clamp(video.Cursor_Row(), 0, Rows - 1);
  const int start = video.Cursor_Start() & 0x1F, end = video.Cursor_End() & 0x1F;
  c.visible = video.Cursor_Visible() && start <= end && video.Cursor_Col() < Columns &&
              video.Cursor_Row() < Rows;
  c.underline = start * 2 > std::max(end, 7);
  return c;
}

std::string Render(TerminalState& shown, const pc::Video::Page& page, const CursorView& cursor,
                   const Presentation& presentation, const Layout& layout) {
  std::string out;
  const int left = layout.origin.column, top = layout.origin.row;
  const int visible_columns = std::min(Columns, layout.columns - left);
  const int visible_rows = std::min(Rows, layout.rows - top);
  for (int row = 0; row < visible_rows; ++row) {
    for (int column = 0; column < visible_columns; ++column) {
      const std::size_t at = At(column, row);
      const std::uint8_t ch = page[at], attr = page[at + 1];
      if (shown.page_known && shown.page[at] == ch && shown.page[at + 1] == attr) continue;
      const int to_column = left + column, to_row = top + row;
      if (shown.column != to_column || shown.row != to_row) {
        std::string move;
        Append_Cursor_Move(move, shown.column, shown.row, to_column, to_row,
                           presentation.basic_moves);
        // Writing the unchanged cells in between again may be shorter than moving over them.
        if (shown.row == to_row && shown.column >= left && shown.column < to_column) {
          std::string again;
          // Stops as soon as rewriting is no shorter than the move. If the move takes four bytes
          // and two ASCII cells lie between, the two glyphs win.
          for (int c = shown.column - left; c < column && again.size() < move.size(); ++c) {
            const std::size_t g = At(c, row);
            if (!Same_With_Pen(page[g], page[g + 1], shown.pen)) {
              // Padding to the move's length makes the comparison below reject the rewrite.
              again.assign(move.size(), '\0');
              break;
            }
            again += Glyph_Bytes(page[g], presentation.charset);
          }
          if (again.size() < move.size()) move = again;
        }
        out += move;
      }
      shown.pen = Append_Sgr(out, shown.pen, attr, Is_Blank(ch), presentation.colours);
      out += Glyph_Bytes(ch, presentation.charset);
      shown.page[at] = ch;
      shown.page[at + 1] = attr;
      // Autowrap is off, so after the terminal's last column the cursor stays there: on 80
      // columns, writing column 79 leaves it at 79, not 80.
      shown.column = std::min(to_column + 1, layout.columns - 1);
      shown.row = to_row;
    }
  }
  // Cells cut off by a small layout were never written, so a partial pass does not make the page
  // known.
  if (visible_columns == Columns && visible_rows == Rows) shown.page_known = true;
  if (cursor.visible) {
    Append_Cursor_Move(out, shown.column, shown.row, left + cursor.column, top + cursor.row,
                       presentation.basic_moves);
    shown.column = left + cursor.column;
    shown.row = top + cursor.row;
  }
  Append_Cursor_Look(out, shown, cursor, presentation);
  return out;
}

std::string Render_Exit_Picture(const pc::Video::Page& page, const CursorView& cursor,
                                const Presentation& presentation, int columns) {
  int last = -1;  // the last row that shows anything but black
  for (int row = 0; row < Rows; ++row) {
    for (int column = 0; column < Columns; ++column) {
      const std::size_t at = At(column, row);
      if (!Is_Blank(page[at]) || (page[at + 1] & 0xF0) != 0) last = row;
    }
  }
  // A hidden cursor marks no place for what comes next: that goes on the line below the
  // picture, so a message or the prompt never lands on it.
  const CursorView at_end = cursor.visible ? cursor : CursorView{0, last + 1, false, true};
  // With the cursor on row 3 and the last picture row 9, ten rows are drawn and the cursor goes up
  // six. With it on row 5 and the last picture row 2, rows 0-4 are drawn and one line feed
  // follows.
  const int rows = std::max(at_end.row, last + 1);
  const int width = std::min(columns, Columns);
  std::string out = "\r";
  for (int row = 0; row < rows; ++row) {
    int pen = Unknown_Pen;
    for (int column = 0; column < width; ++column) {
      const std::size_t at = At(column, row);
      pen = Append_Sgr(out, pen, page[at + 1], Is_Blank(page[at]), presentation.colours);
      out += Glyph_Bytes(page[at], presentation.charset);
    }
    // Back to plain colours before a line feed, so a scrolled-in line is not painted.
    out += "\x1b[0m";
    // No line feed after the last row: at the bottom of the screen it would scroll the picture up
    // needlessly.
    if (row + 1 < rows) out += "\r\n";
  }
  const int at_row = rows > 0 ? rows - 1 : 0;
  if (at_end.row > at_row) {
    for (int i = at_row; i < at_end.row; ++i) out += "\r\n";
  } else if (at_end.row < at_row) {
    out += "\x1b[" + std::to_string(at_row - at_end.row) + "A";
  }
  out += '\r';
  const int column = std::min(at_end.column, width - 1);
  // A count of 0 would still move one column, so column 0 relies on the carriage return alone.
  if (column > 0) out += "\x1b[" + std::to_string(column) + "C";
  return out;
}

std::string Render_Too_Small(int columns, int rows) {
  const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
  std::vector<std::string> lines = {"Please make the terminal at least 80x25.",
                                    "It is " + size + " now; Ctrl-C quits."};
  // The long wording needs 40 columns; anything narrower gets the short one.
  if (columns < static_cast<int>(lines[0].size())) lines = {"Needs 80x25", "(now " + size + ")"};
  std::string out = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  // 24 rows put the lines on rows 11 and 12, counted from 0; with a single row only the first line
  // is written.
  const int first = std::max(0, rows / 2 - 1);
  for (int i = 0; i < 2 && first + i < rows; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    const int length = std::min(static_cast<int>(line.size()), std::max(columns, 0));
    const int column = std::max(0, (columns - length) / 2);
    Append_Cursor_Position(out, column, first + i);
    out.append(line, 0, static_cast<std::size_t>(length));
  }
  return out;
}

}  // namespace frontend::terminal
