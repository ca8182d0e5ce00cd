#include "frontend/core/ansi/renderer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "frontend/core/ansi/cell_encoding.h"
#include "frontend/core/ansi/cursor_moves.h"

namespace frontend::core {

namespace {

constexpr int Columns = pc::Video::Columns;
constexpr int Rows = pc::Video::Rows;
constexpr std::size_t Most_Ordered_Rows = 5;  // changed rows whose every order is tried

std::size_t At(int column, int row) {
  return static_cast<std::size_t>(row * Columns + column) * 2;
}

// Whether a cell that is already right would come out the same if written again with this pen.
bool Same_With_Pen(std::uint8_t ch, std::uint8_t attr, int pen) {
  if (pen < 0) return false;
  if (attr == pen) return true;
  return Is_Blank(ch) && (attr & 0xF0) == (pen & 0xF0);
}

void Append_Cursor_Look(std::string& out, TerminalState& shown, const CursorView& cursor,
                        const Presentation& presentation) {
  if (!cursor.visible) {
    if (shown.cursor_visible != 0) out += "\x1b[?25l";
    shown.cursor_visible = 0;
    return;
  }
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

// Whether two cells look alike: the same glyph, in the same colours where they show (a blank
// shows only its background).
bool Looks_Same(std::uint8_t ch, std::uint8_t attr, std::uint8_t shown_ch,
                std::uint8_t shown_attr) {
  const auto space = [](std::uint8_t c) { return c == ' ' || c == 0; };
  if (ch != shown_ch && !(space(ch) && space(shown_ch))) return false;
  return Is_Blank(ch) ? (attr & 0xF0) == (shown_attr & 0xF0) : attr == shown_attr;
}

// A blank that ECH and EL can make: a space (erasing leaves spaces) that does not blink (erased
// cells take the pen's background only).
bool Erasable(std::uint8_t ch, std::uint8_t attr) {
  return (ch == ' ' || ch == 0) && (attr & 0x80) == 0;
}

std::size_t Csi_Count_Bytes(int n) {
  return 3 + (n == 1 ? 0 : std::to_string(n).size());
}

void Append_Csi_Count(std::string& out, int n, char final) {
  out += "\x1b[";
  if (n != 1) out += std::to_string(n);
  out += final;
}

// One frame's output, built against a copy of what the terminal shows; Finish hands the new
// state back.
class Drawing {
 public:
  Drawing(const TerminalState& shown, const pc::Video::Page& page, const Presentation& presentation,
          const Layout& layout)
      : shown_(shown),
        page_(&page),
        p_(&presentation),
        layout_(&layout),
        left_(layout.origin.column),
        top_(layout.origin.row),
        visible_columns_(std::min(Columns, layout.columns - left_)),
        visible_rows_(std::min(Rows, layout.rows - top_)) {}

  const std::string& Out() const { return out_; }
  std::string Finish(TerminalState& shown) {
    shown = shown_;
    return std::move(out_);
  }

  // ED in background `back`: every cell a blank in it.
  void Clear_Screen(int back) {
    shown_.pen =
        Append_Sgr(out_, shown_.pen, static_cast<std::uint8_t>(back << 4), true, p_->colours);
    out_ += "\x1b[2J";
    shown_.column = shown_.row = -1;  // some terminals (CTerm) also take the cursor home
    for (std::size_t i = 0; i < shown_.page.size(); i += 2) {
      shown_.page[i] = ' ';
      shown_.page[i + 1] = static_cast<std::uint8_t>(shown_.pen & 0x7F);
    }
    shown_.page_known = true;
  }

  // The rows that need work, in reading order.
  std::vector<int> Rows_To_Draw() const {
    std::vector<int> rows;
    for (int row = 0; row < visible_rows_; ++row)
      for (int column = 0; column < visible_columns_; ++column)
        if (!Right(column, row)) {
          rows.push_back(row);
          break;
        }
    return rows;
  }

  void Draw(const CursorView& cursor, const std::vector<int>& rows) {
    cursor_ = cursor;
    for (const int row : rows) {
      for (int column = 0; column < visible_columns_;) {
        if (Right(column, row)) {
          ++column;
          continue;
        }
        Move_To(column, row);
        if (p_->any_margin_rule && left_ + column == layout_->columns - 1 &&
            top_ + row == layout_->rows - 1) {
          Blank_Last_Cell(column, row);
          ++column;
          continue;
        }
        const std::size_t at = At(column, row);
        int last = -1;
        if (p_->erase_in_colour && Erasable((*page_)[at], (*page_)[at + 1]))
          last = Try_Erase(column, row);
        if (last < 0) last = Print(column, row);
        column = last + 1;
      }
    }
    if (visible_columns_ == Columns && visible_rows_ == Rows) shown_.page_known = true;
    if (cursor.visible) {
      Append_Cursor_Move(out_, shown_.column, shown_.row, left_ + cursor.column, top_ + cursor.row,
                         p_->basic_moves, p_->any_margin_rule);
      shown_.column = left_ + cursor.column;
      shown_.row = top_ + cursor.row;
    }
    Append_Cursor_Look(out_, shown_, cursor, *p_);
  }

 private:
  // Whether the terminal already shows the page's cell.
  bool Right(int column, int row) const {
    if (!shown_.page_known) return false;
    const std::size_t at = At(column, row);
    return Looks_Same((*page_)[at], (*page_)[at + 1], shown_.page[at], shown_.page[at + 1]);
  }

  std::size_t Move_Bytes(int from_column, int from_row, int to_column, int to_row) const {
    std::string move;
    Append_Cursor_Move(move, from_column, from_row, to_column, to_row, p_->basic_moves,
                       p_->any_margin_rule);
    return move.size();
  }

  // The shortest way there: a cursor move, or the unchanged cells in between written again.
  void Move_To(int column, int row) {
    const int to_column = left_ + column, to_row = top_ + row;
    if (shown_.column == to_column && shown_.row == to_row) return;
    std::string move;
    Append_Cursor_Move(move, shown_.column, shown_.row, to_column, to_row, p_->basic_moves,
                       p_->any_margin_rule);
    if (shown_.row == to_row && shown_.column >= left_ && shown_.column < to_column) {
      std::string again;
      for (int c = shown_.column - left_; c < column && again.size() < move.size(); ++c) {
        const std::size_t g = At(c, row);
        if (!Same_With_Pen((*page_)[g], (*page_)[g + 1], shown_.pen)) {
          again.assign(move.size(), '\0');
          break;
        }
        again += Glyph_Bytes((*page_)[g], p_->charset);
      }
      if (again.size() < move.size()) move = again;
    }
    out_ += move;
  }

  // The terminal cell the cursor is in after writing page cell `column`: autowrap is off, so
  // it stays in the terminal's last column; where the margin's rule is not known, it is not
  // known either (-1).
  int After(int column) const {
    if (left_ + column + 1 >= layout_->columns)
      return p_->any_margin_rule ? -1 : layout_->columns - 1;
    return left_ + column + 1;
  }

  // The terminal's last cell, where every margin rule agrees: none. A DOS console scrolls when
  // it is written, so it is erased instead (EL, which such a console knows) in the cell's
  // background; an art viewer ignores EL, so ESC \ follows, which a terminal takes for a string
  // terminator with no string to end, and the viewer for a backslash, drawn in the same colour as
  // its background. The cell shows its background only: a character there cannot be shown on a
  // DOS console at all. Writing it is recorded as done, so that it is not tried again.
  void Blank_Last_Cell(int column, int row) {
    const std::size_t at = At(column, row);
    const int back = ((*page_)[at + 1] >> 4) & 7;
    shown_.pen = Append_Sgr(out_, shown_.pen, static_cast<std::uint8_t>(back << 4 | back), false,
                            p_->colours);
    out_ += "\x1b[K\x1b\\";
    shown_.page[at] = (*page_)[at];
    shown_.page[at + 1] = (*page_)[at + 1];
    shown_.column = -1;  // the viewer has moved on
    shown_.row = top_ + row;
  }

  // The bytes of a move from a terminal cell to where the next work is: the next cell that is
  // not right yet after page cell (column, row), or else the visible cursor.
  std::size_t Move_On_Bytes(int from_column, int from_row, int column, int row) const {
    for (int r = row, c = column + 1; r < visible_rows_; ++r, c = 0)
      for (; c < visible_columns_; ++c)
        if (!Right(c, r)) return Move_Bytes(from_column, from_row, left_ + c, top_ + r);
    if (!cursor_.visible) return 0;
    return Move_Bytes(from_column, from_row, left_ + cursor_.column, top_ + cursor_.row);
  }

  // Erases the blanks from `column` on, when that costs less than printing them. Returns the
  // last page column made right, or -1 when printing is cheaper.
  int Try_Erase(int column, int row) {
    const std::uint8_t back = (*page_)[At(column, row) + 1] & 0x70;
    int end = column;  // the stretch of blanks in this background
    while (end + 1 < visible_columns_ &&
           Erasable((*page_)[At(end + 1, row)], (*page_)[At(end + 1, row) + 1]) &&
           ((*page_)[At(end + 1, row) + 1] & 0x70) == back)
      ++end;
    int last = column;
    for (int c = column; c <= end; ++c)
      if (!Right(c, row)) last = c;
    const int n = last - column + 1;
    // EL reaches the terminal's right edge, so only where the page does too.
    const bool to_edge =
        end == visible_columns_ - 1 && left_ + visible_columns_ == layout_->columns;
    const std::size_t erase = to_edge ? 3 : Csi_Count_Bytes(n);
    std::size_t print = static_cast<std::size_t>(n);
    if (p_->repeat != Repeat::None && n > 1) print = std::min(print, 1 + Csi_Count_Bytes(n - 1));
    const int at_column = left_ + column, at_row = top_ + row;
    const int covered = to_edge ? end : last;
    if (erase + Move_On_Bytes(at_column, at_row, covered, row) >=
        print + Move_On_Bytes(After(last), at_row, last, row))
      return -1;
    shown_.pen = Append_Sgr(out_, shown_.pen, (*page_)[At(column, row) + 1], true, p_->colours);
    if (to_edge)
      out_ += "\x1b[K";
    else
      Append_Csi_Count(out_, n, 'X');
    for (int c = column; c <= covered; ++c) {
      shown_.page[At(c, row)] = ' ';
      shown_.page[At(c, row) + 1] = static_cast<std::uint8_t>(shown_.pen & 0x7F);
    }
    shown_.column = at_column;
    shown_.row = at_row;
    return covered;
  }

  bool Repeatable(std::string_view glyph) const {
    // REP repeats a graphic character: never a control code some terminal prints as a glyph.
    if (glyph.size() == 1 && (glyph[0] < 0x20 || glyph[0] == 0x7F) && glyph[0] >= 0) return false;
    if (p_->repeat == Repeat::Any) return true;
    return p_->repeat == Repeat::Ascii && glyph.size() == 1 && glyph[0] >= 0x20 && glyph[0] < 0x7F;
  }

  // Prints the cell, and the same character after it with REP where that is shorter. Returns
  // the last page column written.
  int Print(int column, int row) {
    const std::size_t at = At(column, row);
    const std::uint8_t ch = (*page_)[at], attr = (*page_)[at + 1];
    shown_.pen = Append_Sgr(out_, shown_.pen, attr, Is_Blank(ch), p_->colours);
    const std::string_view glyph = Glyph_Bytes(ch, p_->charset);
    out_ += glyph;
    shown_.page[at] = ch;
    shown_.page[at + 1] = attr;
    int last = column;
    if (Repeatable(glyph)) {
      // The cells after it that the same character in the same pen makes right; up to the last
      // one that is not right yet.
      for (int c = column + 1; c < visible_columns_; ++c) {
        const std::size_t g = At(c, row);
        if (Glyph_Bytes((*page_)[g], p_->charset) != glyph ||
            !Same_With_Pen((*page_)[g], (*page_)[g + 1], shown_.pen))
          break;
        if (!Right(c, row)) last = c;
      }
      const int n = last - column;
      if (n > 0 && Csi_Count_Bytes(n) < glyph.size() * static_cast<std::size_t>(n)) {
        Append_Csi_Count(out_, n, 'b');
        for (int c = column + 1; c <= last; ++c) {
          shown_.page[At(c, row)] = (*page_)[At(c, row)];
          shown_.page[At(c, row) + 1] = (*page_)[At(c, row) + 1];
        }
      } else {
        last = column;
      }
    }
    shown_.column = After(last);
    shown_.row = top_ + row;
    return last;
  }

  TerminalState shown_;
  const pc::Video::Page* page_;
  const Presentation* p_;
  const Layout* layout_;
  int left_, top_, visible_columns_, visible_rows_;
  CursorView cursor_;
  std::string out_;
};

// The background most of the page's blanks show, when enough cells are to change that clearing
// the screen first may pay.
std::optional<int> Background_To_Clear(const TerminalState& shown, const pc::Video::Page& page) {
  std::array<int, 8> blanks{};
  int changed = 0;
  for (std::size_t at = 0; at < page.size(); at += 2) {
    if (!shown.page_known ||
        !Looks_Same(page[at], page[at + 1], shown.page[at], shown.page[at + 1]))
      ++changed;
    if (Erasable(page[at], page[at + 1])) ++blanks[(page[at + 1] >> 4) & 7];
  }
  if (changed * 4 < Columns * Rows) return std::nullopt;
  return static_cast<int>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin());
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
  Drawing best(shown, page, presentation, layout);
  std::vector<int> rows = best.Rows_To_Draw();
  best.Draw(cursor, rows);
  // A few changed rows: in the order that costs least, since the cursor's way between them and
  // the colours it carries from one to the next depend on it.
  if (rows.size() > 1 && rows.size() <= Most_Ordered_Rows) {
    while (std::next_permutation(rows.begin(), rows.end())) {
      Drawing other(shown, page, presentation, layout);
      other.Draw(cursor, rows);
      if (other.Out().size() < best.Out().size()) best = std::move(other);
    }
  }
  // With many cells to change, clearing the screen in the commonest background first may cost
  // less. ED clears the whole terminal, so only when the page fills it.
  if ((presentation.erase_in_colour || presentation.clear_in_black) && layout.columns == Columns &&
      layout.rows == Rows && layout.origin.column == 0 && layout.origin.row == 0) {
    std::optional<int> back = Background_To_Clear(shown, page);
    if (back && !presentation.erase_in_colour) back = 0;
    if (back) {
      Drawing cleared(shown, page, presentation, layout);
      cleared.Clear_Screen(*back);
      cleared.Draw(cursor, cleared.Rows_To_Draw());
      if (cleared.Out().size() < best.Out().size()) best = std::move(cleared);
    }
  }
  return best.Finish(shown);
}

namespace {

// The last row that shows anything but black; -1 for none.
int Last_Shown_Row(const pc::Video::Page& page) {
  int last = -1;
  for (int row = 0; row < Rows; ++row) {
    for (int column = 0; column < Columns; ++column) {
      const std::size_t at = At(column, row);
      if (!Is_Blank(page[at]) || (page[at + 1] & 0xF0) != 0) last = row;
    }
  }
  return last;
}

}  // namespace

CursorView Exit_Cursor(const pc::Video::Page& page, const CursorView& cursor) {
  // A hidden cursor marks no place for what comes next: that goes on the line below the
  // picture, so a message or the prompt never lands on it.
  return cursor.visible ? cursor : CursorView{0, Last_Shown_Row(page) + 1, false, true};
}

std::string Render_Exit_Picture(const pc::Video::Page& page, const CursorView& cursor,
                                const Presentation& presentation, int columns) {
  const int last = Last_Shown_Row(page);
  const CursorView at_end = Exit_Cursor(page, cursor);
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
  if (column > 0) out += "\x1b[" + std::to_string(column) + "C";
  return out;
}

std::string Render_Too_Small(int columns, int rows) {
  const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
  std::vector<std::string> lines = {"Please make the terminal at least 80x25.",
                                    "It is " + size + " now; Ctrl-C quits."};
  if (columns < static_cast<int>(lines[0].size())) lines = {"Needs 80x25", "(now " + size + ")"};
  std::string out = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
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

}  // namespace frontend::core
