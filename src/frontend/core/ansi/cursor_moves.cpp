#include "frontend/core/ansi/cursor_moves.h"

#include <array>
#include <string_view>

namespace frontend::core {

namespace {

// A CSI with one number, left out when it is 1 (the default).
void Append_Csi(std::string& out, int n, char final) {
  out += "\x1b[";
  if (n != 1) out += std::to_string(n);
  out += final;
}

std::string Vertical(int from_row, int to_row, int choice) {
  std::string s;
  const int d = to_row - from_row;
  if (d == 0) return choice == 0 ? s : std::string(1, '\x7F');  // \x7F marks "no such choice"
  switch (choice) {
    case 0:
      if (d > 0 && d <= 4) return std::string(static_cast<std::size_t>(d), '\n');
      if (d == -1) return "\x1bM";
      return std::string(1, '\x7F');
    case 1:
      Append_Csi(s, d > 0 ? d : -d, d > 0 ? 'B' : 'A');
      return s;
    default:
      Append_Csi(s, to_row + 1, 'd');
      return s;
  }
}

std::string Horizontal(int from_column, int to_column, int choice) {
  std::string s;
  const int d = to_column - from_column;
  switch (choice) {
    case 0:
      if (d == 0) return s;
      if (d < 0 && d >= -4) return std::string(static_cast<std::size_t>(-d), '\b');
      Append_Csi(s, d > 0 ? d : -d, d > 0 ? 'C' : 'D');
      return s;
    case 1:
      s = "\r";
      if (to_column > 0) Append_Csi(s, to_column, 'C');
      return s;
    default:
      Append_Csi(s, to_column + 1, 'G');
      return s;
  }
}

}  // namespace

void Append_Cursor_Position(std::string& out, int column, int row) {
  out += "\x1b[";
  if (row != 0 || column != 0) out += std::to_string(row + 1);
  if (column != 0) {
    out += ';';
    out += std::to_string(column + 1);
  }
  out += 'H';
}

namespace {

// The moves of a stream for every margin rule. An art viewer ignores CR but starts a new line
// at LF, a terminal moves down at LF and back at CR: CR LF is the first column of the next row to
// all of them, and a further LF in the first column too.
std::string Any_Margin_Move(int from_column, int from_row, int to_column, int to_row) {
  std::string best;
  Append_Cursor_Position(best, to_column, to_row);
  if (from_column < 0 || from_row < 0) return best;
  const int dr = to_row - from_row, dc = to_column - from_column;
  std::string relative;
  if (dr != 0) Append_Csi(relative, dr > 0 ? dr : -dr, dr > 0 ? 'B' : 'A');
  if (dc != 0) Append_Csi(relative, dc > 0 ? dc : -dc, dc > 0 ? 'C' : 'D');
  if (relative.size() < best.size()) best = relative;
  if (dr > 0 && dr <= 4) {
    // Built piece by piece: GCC 12 warns falsely of an overlap on "\r" + std::string.
    std::string lines(static_cast<std::size_t>(dr) + 1, '\n');
    lines[0] = '\r';
    if (to_column > 0) Append_Csi(lines, to_column, 'C');
    if (lines.size() < best.size()) best = lines;
  }
  return best;
}

}  // namespace

void Append_Cursor_Move(std::string& out, int from_column, int from_row, int to_column, int to_row,
                        bool basic, bool any_margin_rule) {
  if (from_column == to_column && from_row == to_row && from_column >= 0 && from_row >= 0) return;
  if (any_margin_rule) {
    out += Any_Margin_Move(from_column, from_row, to_column, to_row);
    return;
  }
  std::string best;
  Append_Cursor_Position(best, to_column, to_row);
  if (from_column >= 0 && from_row >= 0) {
    if (from_column == to_column && from_row == to_row) return;
    const int choices = basic ? 2 : 3;  // the last choice is the absolute column or row
    for (int v = 0; v < choices; ++v) {
      const std::string vertical = Vertical(from_row, to_row, v);
      if (vertical == "\x7F" || (basic && vertical == "\x1bM")) continue;
      for (int h = 0; h < choices; ++h) {
        const std::string horizontal = Horizontal(from_column, to_column, h);
        if (vertical.size() + horizontal.size() < best.size()) best = vertical + horizontal;
      }
    }
  }
  out += best;
}

}  // namespace frontend::core
