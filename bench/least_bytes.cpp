#include "least_bytes.h"

#include <string>

#include "text/cp437.h"

namespace bench {

namespace {

struct Look {
  int fore, back;
  bool bold, underline, blink;
  bool operator==(const Look&) const = default;
};

Look Look_Of(const vt::Pen& p) {
  Look l{p.reverse ? p.back : p.fore, p.reverse ? p.fore : p.back, p.bold, p.underline, p.blink};
  if (p.reverse) {  // reverse video of the default colours is not the default
    if (l.fore == vt::Default) l.fore = -2;
    if (l.back == vt::Default) l.back = -3;
  }
  return l;
}

bool Blank(char32_t c) {
  return c == U' ' || c == U'\u00A0';
}

std::size_t Digits(int n) {
  return std::to_string(n).size();
}

std::size_t Colour_Cost(int colour) {
  if (colour < 0) return 2;                     // 39 / 49
  if (colour < 16) return 2;                    // 3x / 9x / 4x / 10x (counted as 2)
  if (colour < 256) return 5 + Digits(colour);  // 38;5;n
  return 5 + Digits((colour >> 16) & 0xFF) + Digits((colour >> 8) & 0xFF) + Digits(colour & 0xFF) +
         3;
}

// ESC [ params m, setting only what differs.
std::size_t Sgr_Cost(const Look& from, const Look& to, bool blank) {
  std::size_t cost = 0;
  int parts = 0;
  const auto add = [&](std::size_t n) { cost += n, ++parts; };
  if (!blank && from.fore != to.fore) add(Colour_Cost(to.fore));
  if (from.back != to.back) add(Colour_Cost(to.back));
  if (!blank && from.bold != to.bold) add(to.bold ? 1 : 2);
  if (from.underline != to.underline) add(to.underline ? 1 : 2);
  if (from.blink != to.blink) add(to.blink ? 1 : 2);
  if (parts == 0) return 0;
  return 3 + cost + static_cast<std::size_t>(parts - 1);
}

// The shortest of an absolute move, a move along the row, and line feeds with a column move.
std::size_t Move_Cost(int from_column, int from_row, int to_column, int to_row) {
  if (from_column == to_column && from_row == to_row) return 0;
  const auto csi = [](int n) -> std::size_t { return 3 + (n == 1 ? 0 : Digits(n)); };
  std::size_t best = 4 + Digits(to_row + 1) + (to_column > 0 ? 1 + Digits(to_column + 1) : 0);
  const auto horizontal = [&](int from) -> std::size_t {
    const int d = to_column - from;
    std::size_t h = d == 0             ? 0
                    : d < 0 && d >= -3 ? static_cast<std::size_t>(-d)
                                       : csi(d < 0 ? -d : d);
    h = std::min(h, 1 + (to_column > 0 ? csi(to_column) : 0));  // CR first
    return h;
  };
  if (from_row == to_row) return std::min(best, horizontal(from_column));
  const int dr = to_row - from_row;
  const std::size_t vertical =
      dr > 0 && dr <= 3 ? static_cast<std::size_t>(dr) : csi(dr < 0 ? -dr : dr);
  return std::min(best, vertical + horizontal(from_column));
}

}  // namespace

bool Looks_Same(const vt::Cell& a, const vt::Cell& b) {
  const Look la = Look_Of(a.pen), lb = Look_Of(b.pen);
  if (Blank(a.ch) && Blank(b.ch)) return la.back == lb.back && la.underline == lb.underline;
  return a.ch == b.ch && la == lb;
}

int Changed_Cells(const vt::Screen& before, const vt::Screen& after) {
  int n = 0;
  for (int r = 0; r < after.Rows(); ++r)
    for (int c = 0; c < after.Columns(); ++c) n += !Looks_Same(before.At(c, r), after.At(c, r));
  return n;
}

std::size_t Least_Bytes(const vt::Screen& before, const vt::Screen& after) {
  std::size_t bytes = 0;
  int column = before.Cursor_Column(), row = before.Cursor_Row();
  Look pen = Look_Of(before.Current_Pen());
  for (int r = 0; r < after.Rows(); ++r) {
    for (int c = 0; c < after.Columns(); ++c) {
      const vt::Cell& cell = after.At(c, r);
      if (Looks_Same(before.At(c, r), cell)) continue;
      bytes += Move_Cost(column, row, c, r);
      const Look look = Look_Of(cell.pen);
      bytes += Sgr_Cost(pen, look, Blank(cell.ch));
      if (Blank(cell.ch))
        pen.back = look.back, pen.underline = look.underline, pen.blink = look.blink;
      else
        pen = look;
      std::string utf8;
      text::Append_Utf8(utf8, cell.ch);
      bytes += utf8.size();
      column = std::min(c + 1, after.Columns() - 1);
      row = r;
    }
  }
  if (after.Cursor_Visible())
    bytes += Move_Cost(column, row, after.Cursor_Column(), after.Cursor_Row());
  if (after.Cursor_Visible() != before.Cursor_Visible()) bytes += 6;
  return bytes;
}

}  // namespace bench
