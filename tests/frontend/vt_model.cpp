/*
 * Models a terminal: consumes a program's output bytes and keeps the resulting cells, cursor and
 * pen for inspection. Feed is a state machine whose state outlives the call, so a sequence or
 * character may be split between calls. Finished characters go to Put, finished sequences to
 * Escape or Csi, and Csi passes colours to Sgr and modes to Set_Mode. They share the cursor, the
 * margins top_ to bottom_ and wrap_pending_, which delays the move to a new line.
 */
#include "vt_model.h"

#include <algorithm>

#include "text/cp437.h"

namespace vt {

namespace {

// An omitted number becomes -1, so "5;;3" gives {5, -1, 3}. The result is never empty: no text
// gives {-1}.
std::vector<int> Numbers(std::string_view s) {
  std::vector<int> out(1, -1);
  for (char c : s) {
    if (c == ';' || c == ':') {
      out.push_back(-1);
    } else if (c >= '0' && c <= '9') {
      int& v = out.back();
      v = (v < 0 ? 0 : v) * 10 + (c - '0');
      // The cap keeps the next multiplication within an int, however many digits arrive.
      if (v > 100000) v = 100000;
    }
  }
  return out;
}

int Get(const std::vector<int>& p, std::size_t i, int fallback) {
  return i < p.size() && p[i] >= 0 ? p[i] : fallback;
}

char32_t Dec_Graphics(char32_t c) {
  switch (c) {
    case 'j':
      return U'┘';
    case 'k':
      return U'┐';
    case 'l':
      return U'┌';
    case 'm':
      return U'└';
    case 'n':
      return U'┼';
    case 'q':
      return U'─';
    case 't':
      return U'├';
    case 'u':
      return U'┤';
    case 'v':
      return U'┴';
    case 'w':
      return U'┬';
    case 'x':
      return U'│';
    case 'a':
      return U'▒';
    case '`':
      return U'◆';
    case 'f':
      return U'°';
    case 'g':
      return U'±';
    case '~':
      return U'·';
    case 'y':
      return U'≤';
    case 'z':
      return U'≥';
    case '{':
      return U'π';
    case '|':
      return U'≠';
    case '}':
      return U'£';
    case '0':
      return U'█';
    default:
      return c;
  }
}

}  // namespace

Screen::Screen(int columns, int rows)
    : columns_(columns),
      rows_(rows),
      main_(static_cast<std::size_t>(columns * rows)),
      alt_(static_cast<std::size_t>(columns * rows)),
      bottom_(rows - 1) {}

// Set_Mode appends each change, so the newest entry is found first; a mode never set reads as off.
bool Screen::Mode(int number) const {
  for (auto it = modes_.rbegin(); it != modes_.rend(); ++it)
    if (it->first == number) return it->second;
  return false;
}

std::string Screen::Row_Text(int row) const {
  std::string s;
  for (int c = 0; c < columns_; ++c) text::Append_Utf8(s, At(c, row).ch);
  return s;
}

void Screen::Feed(std::string_view bytes) {
  for (char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    ++fed_;
    if (b == 0x1B) escape_at_ = fed_ - 1;
    switch (state_) {
      case State::Ground:
        break;
      case State::Escape:
        if (b >= 0x20 && b <= 0x2F) {
          if (b == '(' || b == ')') {
            charset_slot_ = static_cast<char>(b);
            state_ = State::Charset;
          } else {
            intermediates_ += static_cast<char>(b);
          }
          continue;
        }
        if (b == '[') {
          state_ = State::Csi;
          params_.clear();
          intermediates_.clear();
          continue;
        }
        if (b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X') {
          state_ = State::String;
          continue;
        }
        if (b == 0x1B) continue;
        state_ = State::Ground;
        if (b >= 0x30 && b <= 0x7E) {
          Escape(static_cast<char>(b), intermediates_);
          continue;
        }
        break;  // a control character ends the escape and acts as itself
      case State::Charset:
        if (charset_slot_ == '(')
          g0_graphics_ = b == '0';
        else
          g1_graphics_ = b == '0';
        state_ = State::Ground;
        continue;
      case State::Csi:
        if (b >= 0x30 && b <= 0x3F) {
          params_ += static_cast<char>(b);
          continue;
        }
        if (b >= 0x20 && b <= 0x2F) {
          intermediates_ += static_cast<char>(b);
          continue;
        }
        if (b >= 0x40 && b <= 0x7E) {
          state_ = State::Ground;
          Csi(params_, intermediates_, static_cast<char>(b));
          continue;
        }
        if (b == 0x1B) {
          state_ = State::Escape;
          intermediates_.clear();
          continue;
        }
        if (b == 0x18 || b == 0x1A) {
          state_ = State::Ground;
          continue;
        }
        break;  // other controls act within a sequence
      case State::String:
        if (b == 0x07)
          state_ = State::Ground;
        else if (b == 0x1B)
          state_ = State::String_Escape;
        continue;
      case State::String_Escape:
        // Only a backslash after ESC ends the string; otherwise it goes on, its contents dropped.
        state_ = b == '\\' ? State::Ground : State::String;
        continue;
    }
    // Ground, or a control character inside a sequence.
    if (b < 0x20 || b == 0x7F) {
      utf8_.clear();
      switch (b) {
        case 0x1B:
          state_ = State::Escape;
          intermediates_.clear();
          break;
        case '\r':
          x_ = 0;
          wrap_pending_ = false;
          break;
        case '\n':
        case 0x0B:
        case 0x0C:
          Line_Feed();
          wrap_pending_ = false;
          break;
        case '\b':
          if (x_ > 0) --x_;
          wrap_pending_ = false;
          break;
        case '\t':
          // Tab stops are multiples of 8: column 7 goes to 8, column 8 to 16.
          x_ = std::min(columns_ - 1, (x_ / 8 + 1) * 8);
          wrap_pending_ = false;
          break;
        case 0x07:
        case 0x00:
        case 0x18:
          break;
        case 0x0E:
          shifted_ = true;
          break;
        case 0x0F:
          shifted_ = false;
          break;
        default:
          unknown_.push_back(std::string(1, static_cast<char>(b)));
      }
      continue;
    }
    // UTF-8
    if (b < 0x80) {
      utf8_.clear();
      Put(b);
      continue;
    }
    if ((b & 0xC0) != 0x80) utf8_.clear();
    utf8_ += static_cast<char>(b);
    const auto lead = static_cast<unsigned char>(utf8_[0]);
    // The lead byte gives the length: 0xC3 waits for one more byte. A stray continuation byte
    // counts as 1 and is decoded alone.
    const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (utf8_.size() < need) continue;
    std::size_t i = 0;
    const char32_t c = text::Decode_Utf8(utf8_, i);
    utf8_.clear();
    Put(c);
  }
}

// Writes one cell with the current pen. A character in the last column leaves the cursor there and
// sets wrap_pending_; the line feed waits for the next character, so filling the bottom right cell
// does not scroll by itself. With autowrap off, later characters overwrite that cell.
void Screen::Put(char32_t c) {
  if ((shifted_ ? g1_graphics_ : g0_graphics_) && c < 0x80) c = Dec_Graphics(c);
  if (wrap_pending_) {
    wrap_pending_ = false;
    x_ = 0;
    Line_Feed();
  }
  Grid()[Index(x_, y_)] = Cell{c, pen_};
  last_ = c;
  // Stream offset just past the character: if 'A' is byte 0 this is 1, equal to escape_at_ when an
  // ESC follows at once.
  printed_end_ = fed_;
  if (x_ == columns_ - 1) {
    if (autowrap_) wrap_pending_ = true;
  } else {
    ++x_;
  }
}

// Scrolls only on the bottom margin. Below the margins the cursor moves down to the last row and
// then stays. The column is unchanged.
void Screen::Line_Feed() {
  if (y_ == bottom_) {
    Scroll_Up(top_, bottom_, 1);
  } else if (y_ < rows_ - 1) {
    ++y_;
  }
}

// Each pass moves the rows up by one, top row first so that none is overwritten unread, and blanks
// the bottom row. Only full-screen scrolls count in scrolled_.
void Screen::Scroll_Up(int top, int bottom, int n) {
  if (top == 0 && bottom == rows_ - 1) scrolled_ += n;
  for (int i = 0; i < n; ++i) {
    for (int r = top; r < bottom; ++r)
      for (int c = 0; c < columns_; ++c) Grid()[Index(c, r)] = Grid()[Index(c, r + 1)];
    for (int c = 0; c < columns_; ++c)
      Grid()[Index(c, bottom)] = Cell{U' ', Pen{.back = pen_.back}};
  }
}

// Copies from the bottom row upwards so that none is overwritten unread; scrolled_ is not touched.
void Screen::Scroll_Down(int top, int bottom, int n) {
  for (int i = 0; i < n; ++i) {
    for (int r = bottom; r > top; --r)
      for (int c = 0; c < columns_; ++c) Grid()[Index(c, r)] = Grid()[Index(c, r - 1)];
    for (int c = 0; c < columns_; ++c) Grid()[Index(c, top)] = Cell{U' ', Pen{.back = pen_.back}};
  }
}

// Blanks a span in reading order, both ends included: (3, 2) to (5, 4) clears row 2 from column 3,
// all of row 3, and row 4 through column 5.
void Screen::Erase(int from_column, int from_row, int to_column, int to_row) {
  for (int r = from_row; r <= to_row; ++r) {
    const int first = r == from_row ? from_column : 0;
    const int last = r == to_row ? to_column : columns_ - 1;
    for (int c = first; c <= last; ++c) Grid()[Index(c, r)] = Cell{U' ', Pen{.back = pen_.back}};
  }
}

void Screen::Escape(char c, std::string_view intermediates) {
  if (!intermediates.empty()) {
    if (intermediates == "#" && c == '8') {  // screen alignment test
      for (auto& cell : Grid()) cell = Cell{U'E', Pen{}};
    }
    return;
  }
  switch (c) {
    // ESC 7, CSI s and mode 1049 share one saved position, so a later save replaces it.
    case '7':
      saved_x_ = x_, saved_y_ = y_, saved_pen_ = pen_, saved_g0_graphics_ = g0_graphics_;
      break;
    case '8':
      x_ = saved_x_, y_ = saved_y_, pen_ = saved_pen_, g0_graphics_ = saved_g0_graphics_;
      wrap_pending_ = false;
      break;
    case 'M':
      if (y_ == top_)
        Scroll_Down(top_, bottom_, 1);
      else if (y_ > 0)
        --y_;
      wrap_pending_ = false;
      break;
    case 'D':
      Line_Feed();
      break;
    case 'E':
      x_ = 0;
      Line_Feed();
      break;
    // A full reset also discards the recorded modes, unknown_ and answers_, as a new Screen takes
    // over.
    case 'c':
      *this = Screen(columns_, rows_);
      break;
    case '=':
    case '>':
    case '\\':
      break;
    default:
      unknown_.push_back(std::string("\x1b") + c);
  }
}

// Cuts any leading marker from params, parses the numbers and acts on final. Intermediates, modes
// and marked sequences return before the switch.
void Screen::Csi(std::string_view params, std::string_view intermediates, char final) {
  char prefix = 0;
  if (!params.empty() &&
      (params[0] == '?' || params[0] == '>' || params[0] == '<' || params[0] == '=')) {
    prefix = params[0];
    params.remove_prefix(1);
  }
  const std::vector<int> p = Numbers(params);
  const int n = std::max(1, Get(p, 0, 1));
  if (!intermediates.empty()) {
    if (intermediates == " " && final == 'q')
      cursor_style_ = Get(p, 0, 0);
    else if (intermediates != "$" && intermediates != "!")
      unknown_.push_back("CSI " + std::string(params) + std::string(intermediates) + final);
    return;
  }
  if (prefix == '?' || prefix == 0) {
    if (final == 'h' || final == 'l') return Set_Mode(p, prefix == '?', final == 'h');
  }
  // Marked sequences have no effect here: those listed are accepted quietly, others recorded.
  if (prefix != 0) {
    if (!(prefix == '?' && (final == 's' || final == 'r' || final == 'c' || final == 'n' ||
                            final == 'J' || final == 'K')) &&
        !(prefix == '>' && (final == 'c' || final == 'm' || final == 'q')))
      unknown_.push_back(std::string("CSI ") + prefix + std::string(params) + final);
    return;
  }
  // A colour change must not lose a pending wrap, or the next character would overwrite the last
  // column. Other sequences that get this far cancel it.
  wrap_pending_ = final == 'm' || final == 'b' ? wrap_pending_ : false;
  switch (final) {
    case 'A':
      // The top margin stops the cursor unless it starts above: with top_ 5 and n 10, row 7 goes
      // to 5, row 3 to 0.
      y_ = std::max(y_ < top_ ? 0 : top_, y_ - n);
      break;
    case 'B':
    case 'e':
      y_ = std::min(y_ > bottom_ ? rows_ - 1 : bottom_, y_ + n);
      break;
    case 'C':
    case 'a':
      x_ = std::min(columns_ - 1, x_ + n);
      break;
    case 'D':
      x_ = std::max(0, x_ - n);
      break;
    case 'E':
      y_ = std::min(bottom_, y_ + n), x_ = 0;
      break;
    case 'F':
      y_ = std::max(top_, y_ - n), x_ = 0;
      break;
    case 'G':
    case '`':
      x_ = std::clamp(n - 1, 0, columns_ - 1);
      break;
    case 'd':
      y_ = std::clamp(n - 1, 0, rows_ - 1);
      break;
    case 'H':
    case 'f':
      // Row comes first and both count from 1: "3;10" gives y_ 2, x_ 9. The margins play no part.
      y_ = std::clamp(Get(p, 0, 1) - 1, 0, rows_ - 1);
      x_ = std::clamp(Get(p, 1, 1) - 1, 0, columns_ - 1);
      break;
    case 'J': {
      // 0 clears from the cursor on, 1 up to and including it, other values everything. The cursor
      // stays put.
      const int mode = Get(p, 0, 0);
      if (mode == 0)
        Erase(x_, y_, columns_ - 1, rows_ - 1);
      else if (mode == 1)
        Erase(0, 0, x_, y_);
      else
        Erase(0, 0, columns_ - 1, rows_ - 1);
      break;
    }
    case 'K': {
      const int mode = Get(p, 0, 0);
      if (mode == 0)
        Erase(x_, y_, columns_ - 1, y_);
      else if (mode == 1)
        Erase(0, y_, x_, y_);
      else
        Erase(0, y_, columns_ - 1, y_);
      break;
    }
    case 'X':
      Erase(x_, y_, std::min(columns_ - 1, x_ + n - 1), y_);
      break;
    case '@': {
      auto& g = Grid();
      // Right to left, so each cell is read before it is overwritten. With x_ 2 and n 3, column 5
      // takes column 2 and columns 2 to 4 turn blank.
      for (int c = columns_ - 1; c >= x_; --c)
        g[Index(c, y_)] = c - n >= x_ ? g[Index(c - n, y_)] : Cell{U' ', Pen{.back = pen_.back}};
      break;
    }
    case 'P': {
      auto& g = Grid();
      // Left to right here, since each cell takes its content from further right.
      for (int c = x_; c < columns_; ++c)
        g[Index(c, y_)] =
            c + n < columns_ ? g[Index(c + n, y_)] : Cell{U' ', Pen{.back = pen_.back}};
      break;
    }
    case 'L':
      // The cursor row serves as the top margin; outside the margins nothing happens.
      if (y_ >= top_ && y_ <= bottom_) Scroll_Down(y_, bottom_, n);
      break;
    case 'M':
      if (y_ >= top_ && y_ <= bottom_) Scroll_Up(y_, bottom_, n);
      break;
    case 'S':
      Scroll_Up(top_, bottom_, n);
      break;
    case 'T':
      Scroll_Down(top_, bottom_, n);
      break;
    case 'b':
      // Undefined unless the character to repeat comes just before.
      if (escape_at_ != printed_end_) {
        unknown_.push_back("REP after no character");
        break;
      }
      // Going through Put lets the repeats wrap and scroll like printed characters.
      for (int i = 0; i < n; ++i) Put(last_);
      break;
    case 'r':
      top_ = std::clamp(Get(p, 0, 1) - 1, 0, rows_ - 1);
      bottom_ = std::clamp(Get(p, 1, rows_) - 1, 0, rows_ - 1);
      // "5;20" gives rows 4 to 19; a region of fewer than two rows becomes the full screen.
      if (top_ >= bottom_) top_ = 0, bottom_ = rows_ - 1;
      x_ = y_ = 0;
      break;
    case 's':
      saved_x_ = x_, saved_y_ = y_;
      break;
    case 'u':
      x_ = saved_x_, y_ = saved_y_;
      break;
    case 'm':
      Sgr(p);
      break;
    case 'n':
      if (Get(p, 0, 0) == 6)
        answers_ += "\x1b[" + std::to_string(y_ + 1) + ";" + std::to_string(x_ + 1) + "R";
      break;
    case 'c':
    case 't':
    case 'g':
      break;
    default:
      unknown_.push_back("CSI " + std::string(params) + final);
  }
}

// Applies the numbers in order: "0;1;31" resets the pen, sets bold, then fore 1. Bright colours,
// such as 90, start at 8.
void Screen::Sgr(const std::vector<int>& p) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    // An omitted number counts as 0, so a bare CSI m resets the pen.
    const int v = p[i] < 0 ? 0 : p[i];
    if (v == 0)
      pen_ = Pen{};
    else if (v == 1)
      pen_.bold = true;
    else if (v == 2)
      pen_.dim = true;
    else if (v == 3)
      pen_.italic = true;
    else if (v == 4)
      pen_.underline = true;
    else if (v == 5)
      pen_.blink = true;
    else if (v == 7)
      pen_.reverse = true;
    else if (v == 22)
      pen_.bold = pen_.dim = false;
    else if (v == 23)
      pen_.italic = false;
    else if (v == 24)
      pen_.underline = false;
    else if (v == 25)
      pen_.blink = false;
    else if (v == 27)
      pen_.reverse = false;
    else if (v >= 30 && v <= 37)
      pen_.fore = v - 30;
    else if (v == 39)
      pen_.fore = Default;
    else if (v >= 40 && v <= 47)
      pen_.back = v - 40;
    else if (v == 49)
      pen_.back = Default;
    else if (v >= 90 && v <= 97)
      pen_.fore = v - 90 + 8;
    else if (v >= 100 && v <= 107)
      pen_.back = v - 100 + 8;
    else if (v == 38 || v == 48) {
      // The colour's own parameters must be skipped, or "38;5;208" would go on to read 5 as blink.
      // An unknown kind gives Default.
      int colour = Default;
      if (Get(p, i + 1, 0) == 5) {
        colour = Get(p, i + 2, 0);
        i += 2;
      } else if (Get(p, i + 1, 0) == 2) {
        colour = Rgb(Get(p, i + 2, 0), Get(p, i + 3, 0), Get(p, i + 4, 0));
        i += 4;
      }
      (v == 38 ? pen_.fore : pen_.back) = colour;
    } else {
      unknown_.push_back("SGR " + std::to_string(v));
    }
  }
}

void Screen::Set_Mode(const std::vector<int>& p, bool private_mode, bool on) {
  if (!private_mode) return;  // insert mode and the like are not modelled
  for (int m : p) {
    // Recorded even if the switch ignores the mode, so that Mode can report it.
    modes_.emplace_back(m, on);
    switch (m) {
      case 7:
        autowrap_ = on;
        if (!on) wrap_pending_ = false;
        break;
      case 25:
        cursor_visible_ = on;
        break;
      case 47:
      case 1047:
      case 1049:
        // Acting only on a real change keeps a repeated switch-on from saving the cursor again or
        // clearing the alternate screen.
        if (on && !alternate_) {
          if (m == 1049) saved_x_ = x_, saved_y_ = y_, saved_pen_ = pen_;
          alternate_ = true;
          // Mode 47 keeps the alternate screen's earlier contents; 1047 and 1049 start it blank.
          if (m != 47) std::fill(alt_.begin(), alt_.end(), Cell{});
        } else if (!on && alternate_) {
          alternate_ = false;
          // After 47 or 1047 the cursor stays where the alternate screen left it.
          if (m == 1049) x_ = saved_x_, y_ = saved_y_, pen_ = saved_pen_;
        }
        wrap_pending_ = false;
        break;
      default:
        break;
    }
  }
}

}  // namespace vt
