// The least is a search over the ways a terminal program could make the change, in the
// sequences terminal programs use for it:
// - printing characters (UTF-8, or one byte each for a code page 437 terminal), with REP (ESC [ n
// b) for a row of one character;
// - SGR with every change merged into one sequence, or a reset (ESC [ m, ESC [ ; ... m) first;
//   a blank needs only its background, so the pen it is printed with may already carry the next
//   character's colour;
// - cursor moves: CUP with parameters left out where they are 1, CHA, VPA, CUU/CUD/CUF/CUB,
//   CR, LF, BS, RI, and the automatic wrap after the last column;
// - rewriting unchanged cells instead of moving over them;
// - erasing: the whole screen first (ED 2) in some background, a row from a cell to its end
//   (EL), a stretch of blanks (ECH), all in the pen's background;
// - the runs of changed cells in any order when there are few of them, otherwise in reading
//   order (each row left to right, which is where every move is cheapest);
// then the cursor to where it ends, and 6 bytes if its visibility changed.
// Each 16-colour code counts 2 characters and reverse video is not used. The search is not
// exhaustive (a few orders, a few rewritten cells), so a program may make a change in fewer bytes:
// its result is the best found, not a bound.
//
// The bound counts only what every way of making the change must send, in those sequences:
// - a character on every changed cell that shows one: only printing or REP puts one there, and
//   one printed character or one REP (3 bytes or more) writes one character over consecutive
//   cells, so each stretch (in reading order) of cells that show the same character in the same
//   look, some of them changed, costs its changed cells' characters or 3 bytes, whichever is less;
// - an SGR (3 bytes, 4 for a pen other than the default) for each pen the changed cells need that
//   the terminal's pen is not at the start: a character's whole look, a blank's background where
//   no such pen gives it;
// - a byte to reach each group of changed cells with a character after the first, where groups
//   are parted by unchanged cells: the cursor moves there (a byte at least), or the cells between
//   are written again (a byte each at least);
// - the 6 bytes of showing or hiding the cursor when that changes.
#include "least_bytes.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "text/cp437.h"

namespace bench {

namespace {

constexpr long Infinite = std::numeric_limits<long>::max() / 4;
constexpr int Most_Rewritten = 8;        // rewriting more unchanged cells never beats a move
constexpr std::size_t Most_Ordered = 5;  // runs whose every order is tried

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

long Digits(int n) {
  return static_cast<long>(std::to_string(n).size());
}

// A CSI sequence with one count that may be left out when it is 1.
long Csi_Count(int n) {
  return 3 + (n == 1 ? 0 : Digits(n));
}

long Colour_Cost(int colour) {
  if (colour < 16) return 2;                    // 39 / 49, 3x / 4x / 9x / 10x (counted as 2)
  if (colour < 256) return 5 + Digits(colour);  // 38;5;n
  return 5 + Digits((colour >> 16) & 0xFF) + Digits((colour >> 8) & 0xFF) + Digits(colour & 0xFF) +
         3;
}

struct Position {
  int column, row;
  bool wrap_pending;  // just printed the last column: the next character goes to the next row
  bool operator==(const Position&) const = default;
};

// The cheapest cursor move, from where the cursor is to a cell.
long Move_Cost(Position from, int to_column, int to_row, int columns) {
  if (from.wrap_pending && to_column == 0 && to_row == from.row + 1) return 0;
  const int from_column = from.wrap_pending ? columns - 1 : from.column;
  if (!from.wrap_pending && from_column == to_column && from.row == to_row) return 0;
  const long absolute =
      3 + (to_row > 0 ? Digits(to_row + 1) : 0) + (to_column > 0 ? 1 + Digits(to_column + 1) : 0);
  const auto horizontal = [&](int column) -> long {
    const int d = to_column - column;
    long h = d == 0 ? 0 : d < 0 && d >= -3 ? -d : Csi_Count(d < 0 ? -d : d);
    h = std::min(h, 3 + (to_column > 0 ? Digits(to_column + 1) : 0));  // CHA
    h = std::min(h, 1 + (to_column > 0 ? Csi_Count(to_column) : 0));   // CR, then right
    return h;
  };
  const int dr = to_row - from.row;
  // A pending wrap is cleared by any move, so a move to the same cell still costs one.
  if (dr == 0) return std::min(absolute, std::max(horizontal(from_column), 1L));
  long vertical = dr > 0 && dr <= 3 ? dr : Csi_Count(dr < 0 ? -dr : dr);
  if (dr == -1) vertical = 2;                                                // ESC M
  vertical = std::min(vertical, 3 + (to_row > 0 ? Digits(to_row + 1) : 0));  // VPA
  return std::min(absolute, vertical + horizontal(from_column));
}

// What a cell asks of the pen it is printed with: a blank only its background and underline.
struct Need {
  Look look;
  bool blank;
};

// Every pen that can matter: the colours on the screens, each attribute on or off. Costs of
// setting a pen add up attribute by attribute, which keeps the search linear in the pens.
class Pens {
 public:
  Pens(std::vector<int> fores, std::vector<int> backs)
      : fores_(Unique(fores)), backs_(Unique(backs)) {}

  std::size_t Size() const { return fores_.size() * backs_.size() * 8; }
  std::size_t Index(const Look& l) const {
    return ((Find(fores_, l.fore) * backs_.size() + Find(backs_, l.back)) * 2 + l.bold) * 4 +
           l.underline * 2 + l.blink;
  }
  Look At(std::size_t i) const {
    Look l{};
    l.blink = i & 1;
    l.underline = (i >> 1) & 1;
    l.bold = (i >> 2) & 1;
    i >>= 3;
    l.back = backs_[i % backs_.size()];
    l.fore = fores_[i / backs_.size()];
    return l;
  }
  bool Satisfies(std::size_t i, const Need& need) const {
    const Look l = At(i);
    if (l.back != need.look.back || l.underline != need.look.underline) return false;
    return need.blank || l == need.look;
  }

  // The costs after one SGR (or none) from each pen in `from`.
  std::vector<long> After_Sgr(const std::vector<long>& from) const {
    // Change any set of attributes, each at the cost of its parameter and a separator.
    std::vector<long> m = from;
    const std::size_t nb = backs_.size();
    const auto relax = [&](std::size_t count, std::size_t stride, auto weight) {
      for (std::size_t base = 0; base < m.size(); ++base) {
        if ((base / stride) % count != 0) continue;
        long low = Infinite;
        for (std::size_t v = 0; v < count; ++v) low = std::min(low, m[base + v * stride]);
        for (std::size_t v = 0; v < count; ++v) {
          long& slot = m[base + v * stride];
          slot = std::min(slot, low + weight(v) + 1);
        }
      }
    };
    relax(2, 1, [](std::size_t on) { return on ? 1L : 2L; });  // blink 5 / 25
    relax(2, 2, [](std::size_t on) { return on ? 1L : 2L; });  // underline 4 / 24
    relax(2, 4, [](std::size_t on) { return on ? 1L : 2L; });  // bold 1 / 22
    relax(nb, 8, [&](std::size_t v) { return Colour_Cost(backs_[v]); });
    relax(fores_.size(), 8 * nb, [&](std::size_t v) { return Colour_Cost(fores_[v]); });
    const long cheapest = *std::min_element(from.begin(), from.end());
    std::vector<long> out(from.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
      const Look l = At(i);
      // ESC [ ; p ; q m: a reset, then what differs from the default pen.
      long reset = 3;
      if (l.fore != vt::Default) reset += Colour_Cost(l.fore) + 1;
      if (l.back != vt::Default) reset += Colour_Cost(l.back) + 1;
      reset += (l.bold ? 2 : 0) + (l.underline ? 2 : 0) + (l.blink ? 2 : 0);
      out[i] = std::min({from[i], m[i] + 2, cheapest + reset});
    }
    return out;
  }

  // The costs of printing a cell: an SGR if needed, then only pens that suit it.
  std::vector<long> Print(const std::vector<long>& from, const Need& need, long bytes) const {
    std::vector<long> out = After_Sgr(from);
    for (std::size_t i = 0; i < out.size(); ++i)
      out[i] = Satisfies(i, need) ? out[i] + bytes : Infinite;
    return out;
  }

 private:
  static std::vector<int> Unique(std::vector<int> v) {
    v.push_back(vt::Default);
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
  }
  static std::size_t Find(const std::vector<int>& v, int x) {
    return static_cast<std::size_t>(std::lower_bound(v.begin(), v.end(), x) - v.begin());
  }

  std::vector<int> fores_, backs_;
};

void Keep_Least(std::vector<long>& into, const std::vector<long>& costs, long extra = 0) {
  for (std::size_t i = 0; i < into.size(); ++i)
    if (costs[i] < Infinite) into[i] = std::min(into[i], costs[i] + extra);
}

long Least_Of(const std::vector<long>& costs) {
  return costs.empty() ? Infinite : *std::min_element(costs.begin(), costs.end());
}

// Where the cursor may be after some of the work, with the cost of each pen there.
struct State {
  Position at;
  std::vector<long> costs;
};

void Add_State(std::vector<State>& states, Position at, const std::vector<long>& costs) {
  if (Least_Of(costs) >= Infinite) return;
  for (State& s : states)
    if (s.at == at) {
      Keep_Least(s.costs, costs);
      return;
    }
  states.push_back({at, costs});
}

// A run of changed cells in one row, or a row's changed cells inside its blank end, which one
// EL can make at once.
struct Unit {
  int row, first, last;
  bool erasable_end = false;
  Look erase_look{};  // the blanks' background
};

class Search {
 public:
  Search(const vt::Screen& after, const std::vector<bool>& changed, const Pens& pens,
         bool shortcuts, Encoding encoding)
      : encoding_(encoding),
        after_(after),
        changed_(changed),
        pens_(pens),
        columns_(after.Columns()),
        shortcuts_(shortcuts) {}

  bool Changed(int c, int r) const { return changed_[static_cast<std::size_t>(r * columns_ + c)]; }

  Need Need_At(int c, int r) const {
    const vt::Cell& cell = after_.At(c, r);
    return {Look_Of(cell.pen), Blank(cell.ch)};
  }
  long Bytes_At(int c, int r) const {
    if (encoding_ == Encoding::Cp437) return 1;
    std::string utf8;
    text::Append_Utf8(utf8, after_.At(c, r).ch);
    return static_cast<long>(utf8.size());
  }
  bool Same_Print(int c1, int c2, int r) const {
    const vt::Cell &a = after_.At(c1, r), &b = after_.At(c2, r);
    return a.ch == b.ch && Look_Of(a.pen) == Look_Of(b.pen);
  }
  bool Erasable(int c, int r, int back) const {
    const Need n = Need_At(c, r);
    return n.blank && n.look.back == back && !n.look.underline;
  }

  // Cells first..last of a row, entered from `in`, perhaps after rewriting a few unchanged cells
  // before them.
  std::vector<State> Run(const std::vector<State>& in, int row, int first, int last) const {
    const int start = std::max(0, first - Most_Rewritten);
    int from = first;
    while (from > start && !Changed(from - 1, row)) --from;
    const std::size_t n = static_cast<std::size_t>(last - from + 2);
    const std::size_t size = pens_.Size();
    // printed[j]: at cell from + j after printing the cell before it; moved[j]: after a move.
    std::vector<std::vector<long>> printed(n, std::vector<long>(size, Infinite));
    std::vector<std::vector<long>> moved(n, std::vector<long>(size, Infinite));
    for (const State& s : in)
      for (int c = from; c <= first; ++c)
        Keep_Least(moved[static_cast<std::size_t>(c - from)], s.costs,
                   Move_Cost(s.at, c, row, columns_));
    std::vector<State> out;
    for (std::size_t j = 0; j + 1 < n; ++j) {
      const int c = from + static_cast<int>(j);
      std::vector<long> here = moved[j];
      Keep_Least(here, printed[j]);
      if (Least_Of(here) >= Infinite) continue;
      Keep_Least(printed[j + 1], pens_.Print(here, Need_At(c, row), Bytes_At(c, row)));
      if (c < first) continue;
      // REP: the character just printed, again and again.
      if (shortcuts_ && j > 0 && Least_Of(printed[j]) < Infinite) {
        int k = c;
        while (k <= last && Same_Print(k, c - 1, row)) ++k;
        for (int stop = c + 1; stop <= k; ++stop)
          Keep_Least(printed[static_cast<std::size_t>(stop - from)], printed[j],
                     Csi_Count(stop - c));
      }
      // ECH over blanks in the pen's background: the cursor stays, then moves on if needed.
      const Need need = Need_At(c, row);
      if (shortcuts_ && need.blank && !need.look.underline) {
        int k = c;
        while (k <= last && Erasable(k, row, need.look.back)) ++k;
        std::vector<long> pen = pens_.After_Sgr(here);
        for (std::size_t i = 0; i < size; ++i)
          if (pens_.At(i).back != need.look.back) pen[i] = Infinite;
        const long erase = Csi_Count(k - c);
        if (k > last) Add_State(out, {c, row, false}, Add(pen, erase));
        if (k <= last)
          Keep_Least(moved[static_cast<std::size_t>(k - from)], pen,
                     erase + Move_Cost({c, row, false}, k, row, columns_));
      }
    }
    std::vector<long> end = printed[n - 1];
    Keep_Least(end, moved[n - 1]);
    const Position after =
        last == columns_ - 1 ? Position{last, row, true} : Position{last + 1, row, false};
    Add_State(out, after, end);
    return out;
  }

  std::vector<State> Do(const std::vector<State>& in, const Unit& u,
                        const std::vector<Unit>& parts) const {
    std::vector<State> out;
    if (!u.erasable_end || !shortcuts_) return Run(in, u.row, u.first, u.last);
    // Either each run in turn, or one EL at the first changed cell.
    std::vector<State> states = in;
    for (const Unit& p : parts)
      if (p.row == u.row && p.first >= u.first && p.last <= u.last)
        states = Run(states, p.row, p.first, p.last);
    for (const State& s : states) Add_State(out, s.at, s.costs);
    for (const State& s : in) {
      std::vector<long> pen = pens_.After_Sgr(s.costs);
      for (std::size_t i = 0; i < pen.size(); ++i)
        if (pens_.At(i).back != u.erase_look.back) pen[i] = Infinite;
      Add_State(out, {u.first, u.row, false},
                Add(pen, Move_Cost(s.at, u.first, u.row, columns_) + 3));
    }
    return out;
  }

 private:
  static std::vector<long> Add(std::vector<long> v, long extra) {
    for (long& x : v)
      if (x < Infinite) x += extra;
    return v;
  }

  Encoding encoding_;
  const vt::Screen& after_;
  const std::vector<bool>& changed_;
  const Pens& pens_;
  int columns_;
  bool shortcuts_;  // REP and the erasing sequences
};

// The least bytes from `start` (the cursor, the pen) when the screen shows `shown` beforehand.
long Least_From(Encoding encoding, const std::vector<vt::Cell>& shown, const vt::Screen& after,
                Position start, const std::vector<long>& start_costs, const Pens& pens,
                bool shortcuts) {
  const int columns = after.Columns(), rows = after.Rows();
  std::vector<bool> changed(shown.size());
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const std::size_t i = static_cast<std::size_t>(r * columns + c);
      changed[i] = !Looks_Same(shown[i], after.At(c, r));
    }
  const Search search(after, changed, pens, shortcuts, encoding);

  std::vector<Unit> runs;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      if (!search.Changed(c, r)) continue;
      if (!runs.empty() && runs.back().row == r && runs.back().last == c - 1)
        runs.back().last = c;
      else
        runs.push_back({r, c, c});
    }
  // Rows whose end is all blanks of one background hold their changed cells there as one unit.
  std::vector<Unit> units;
  for (std::size_t i = 0; i < runs.size();) {
    const Unit& u = runs[i];
    const vt::Cell& end = after.At(columns - 1, u.row);
    int blank_from = columns;
    const Look end_look = Look_Of(end.pen);
    if (Blank(end.ch) && !end_look.underline)
      while (blank_from > 0 && search.Erasable(blank_from - 1, u.row, end_look.back)) --blank_from;
    if (u.first >= blank_from) {
      Unit tail{u.row, u.first, u.last, true, end_look};
      while (i < runs.size() && runs[i].row == u.row) tail.last = runs[i++].last;
      units.push_back(tail);
    } else {
      units.push_back(u);
      ++i;
    }
  }

  const auto finish = [&](const std::vector<State>& states) {
    long best = Infinite;
    for (const State& s : states) {
      long move = 0;
      if (after.Cursor_Visible())
        move = Move_Cost(s.at, after.Cursor_Column(), after.Cursor_Row(), columns);
      best = std::min(best, Least_Of(s.costs) + move);
    }
    return best;
  };
  const auto plan = [&](const std::vector<std::size_t>& order) {
    std::vector<State> states{{start, start_costs}};
    for (std::size_t k : order) states = search.Do(states, units[k], runs);
    return finish(states);
  };
  std::vector<std::size_t> order(units.size());
  std::iota(order.begin(), order.end(), 0);
  long best = plan(order);
  if (units.size() <= Most_Ordered)
    while (std::next_permutation(order.begin(), order.end())) best = std::min(best, plan(order));
  return best;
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

std::size_t Least_Bytes(const vt::Screen& before, const vt::Screen& after, Sequences sequences,
                        Encoding encoding) {
  const bool shortcuts = sequences == Sequences::All;
  const int columns = after.Columns(), rows = after.Rows();
  std::vector<vt::Cell> shown;
  std::vector<int> fores, backs;
  const Look pen = Look_Of(before.Current_Pen());
  fores.push_back(pen.fore);
  backs.push_back(pen.back);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      shown.push_back(before.At(c, r));
      const Look l = Look_Of(after.At(c, r).pen);
      fores.push_back(l.fore);
      backs.push_back(l.back);
    }
  const Pens pens(fores, backs);
  std::vector<long> start(pens.Size(), Infinite);
  start[pens.Index(pen)] = 0;
  const Position cursor{before.Cursor_Column(), before.Cursor_Row(), false};
  long best = Least_From(encoding, shown, after, cursor, start, pens, shortcuts);

  // Or the whole screen erased first, in the background most of the new screen shows.
  std::vector<std::pair<int, int>> count;
  for (int b : backs) {
    auto it = std::find_if(count.begin(), count.end(), [b](auto& p) { return p.first == b; });
    if (it == count.end())
      count.push_back({b, 1});
    else
      ++it->second;
  }
  std::sort(count.begin(), count.end(), [](auto& a, auto& b) { return a.second > b.second; });
  for (std::size_t k = 0; shortcuts && k < count.size() && k < 2; ++k) {
    const int back = count[k].first;
    std::vector<long> costs = pens.After_Sgr(start);
    for (std::size_t i = 0; i < costs.size(); ++i)
      costs[i] = pens.At(i).back == back ? costs[i] + 4 : Infinite;
    std::vector<vt::Cell> cleared(shown.size(), vt::Cell{U' ', vt::Pen{.back = back}});
    best = std::min(best, Least_From(encoding, cleared, after, cursor, costs, pens, shortcuts));
  }

  if (after.Cursor_Visible() != before.Cursor_Visible()) best += 6;
  return static_cast<std::size_t>(best);
}

std::size_t Lower_Bound(const vt::Screen& before, const vt::Screen& after, Encoding encoding) {
  const int columns = after.Columns(), rows = after.Rows();
  const auto bytes_of = [&](char32_t ch) -> long {
    if (encoding == Encoding::Cp437) return 1;
    std::string utf8;
    text::Append_Utf8(utf8, ch);
    return static_cast<long>(utf8.size());
  };
  long bound = 0;
  std::vector<Look> looks;       // the pens characters need
  std::vector<int> blank_backs;  // the backgrounds blanks need
  long stretch_cost = 0;         // the changed characters of the stretch at hand
  const vt::Cell* stretch = nullptr;
  int groups = 0;
  bool in_group = false;
  const auto end_stretch = [&] {
    bound += std::min(stretch_cost, 3L);
    stretch_cost = 0;
    stretch = nullptr;
  };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const vt::Cell& cell = after.At(c, r);
      const bool changed = !Looks_Same(before.At(c, r), cell);
      const bool character = !Blank(cell.ch);
      const Look look = Look_Of(cell.pen);
      if (stretch && !(cell.ch == stretch->ch && look == Look_Of(stretch->pen))) end_stretch();
      if (!changed) {
        in_group = false;
        continue;
      }
      if (!character) {
        if (std::find(blank_backs.begin(), blank_backs.end(), look.back) == blank_backs.end())
          blank_backs.push_back(look.back);
        continue;
      }
      if (!in_group) ++groups;
      in_group = true;
      if (!stretch) stretch = &cell;
      stretch_cost += bytes_of(cell.ch);
      if (std::find(looks.begin(), looks.end(), look) == looks.end()) looks.push_back(look);
    }
  if (stretch) end_stretch();
  bound += std::max(groups - 1, 0);

  const Look pen = Look_Of(before.Current_Pen());
  const Look default_pen = Look_Of(vt::Pen{});
  const auto sgr = [&](const Look& l) { return l == default_pen ? 3L : 4L; };
  for (const Look& l : looks)
    if (!(l == pen)) bound += sgr(l);
  for (const int back : blank_backs) {
    const bool given =
        pen.back == back ||
        std::any_of(looks.begin(), looks.end(), [&](const Look& l) { return l.back == back; });
    if (!given) bound += back == default_pen.back ? 3 : 4;
  }
  if (after.Cursor_Visible() != before.Cursor_Visible()) bound += 6;
  return static_cast<std::size_t>(bound);
}

}  // namespace bench
