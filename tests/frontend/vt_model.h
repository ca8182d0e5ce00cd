// A small model of a VT/xterm screen: enough of what terminal programs send (cursor moves,
// erasing, inserting and deleting, scroll regions, SGR, charsets, the alternate screen, UTF-8)
// to tell what a stream of output shows. Used to check what the front-end writes, and by the
// benchmarks to find the cells another program changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vt {

// Colours: Default, 0..255 indexed, or Rgb(r, g, b).
inline constexpr int Default = -1;
constexpr int Rgb(int r, int g, int b) {
  return 0x1000000 | r << 16 | g << 8 | b;
}

struct Pen {
  int fore = Default;
  int back = Default;
  bool bold = false, dim = false, italic = false, underline = false, blink = false, reverse = false;
  bool operator==(const Pen&) const = default;
};

struct Cell {
  char32_t ch = U' ';
  Pen pen;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  Screen(int columns, int rows);

  void Feed(std::string_view bytes);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  const Cell& At(int column, int row) const { return Grid()[Index(column, row)]; }
  // The characters of a row, as UTF-8.
  std::string Row_Text(int row) const;
  int Cursor_Column() const { return x_; }
  int Cursor_Row() const { return y_; }
  bool Cursor_Visible() const { return cursor_visible_; }
  int Cursor_Style() const { return cursor_style_; }  // the last DECSCUSR parameter
  bool Alternate() const { return alternate_; }
  bool Autowrap() const { return autowrap_; }
  const Pen& Current_Pen() const { return pen_; }
  // Lines that scrolled off the top of the whole screen.
  int Scrolled() const { return scrolled_; }
  // Private modes set (h) and reset (l), by number, last state.
  bool Mode(int number) const;
  // Control characters other than the ones a screen acts on, and sequences it did not know.
  // REP (CSI n b) counts as unknown unless a printed character comes just before it, since
  // terminals repeat only then.
  const std::vector<std::string>& Unknown() const { return unknown_; }
  // What the terminal answered to queries (cursor position reports), since the last call.
  std::string Take_Answers() { return std::exchange(answers_, {}); }

 private:
  std::vector<Cell>& Grid() { return alternate_ ? alt_ : main_; }
  const std::vector<Cell>& Grid() const { return alternate_ ? alt_ : main_; }
  std::size_t Index(int column, int row) const {
    return static_cast<std::size_t>(row * columns_ + column);
  }
  void Put(char32_t c);
  void Line_Feed();
  void Scroll_Up(int top, int bottom, int n);
  void Scroll_Down(int top, int bottom, int n);
  void Erase(int from_column, int from_row, int to_column, int to_row);  // inclusive
  void Csi(std::string_view params, std::string_view intermediates, char final);
  void Sgr(const std::vector<int>& p);
  void Set_Mode(const std::vector<int>& p, bool private_mode, bool on);
  void Escape(char c, std::string_view intermediates);

  int columns_, rows_;
  std::vector<Cell> main_, alt_;
  bool alternate_ = false;
  int x_ = 0, y_ = 0;
  bool wrap_pending_ = false;
  bool autowrap_ = true;
  bool cursor_visible_ = true;
  int cursor_style_ = 0;
  int top_ = 0, bottom_;
  Pen pen_;
  int saved_x_ = 0, saved_y_ = 0;
  Pen saved_pen_;
  bool g0_graphics_ = false, g1_graphics_ = false, shifted_ = false;
  bool saved_g0_graphics_ = false;
  int scrolled_ = 0;
  std::vector<std::pair<int, bool>> modes_;
  std::vector<std::string> unknown_;
  char32_t last_ = U' ';
  std::size_t fed_ = 0;          // bytes fed before the one at hand
  std::size_t printed_end_ = 0;  // where the last printed character ended
  std::size_t escape_at_ = 1;    // where the last escape sequence began
  std::string answers_;

  // Parser state.
  enum class State { Ground, Escape, Csi, String, String_Escape, Charset };
  State state_ = State::Ground;
  std::string params_, intermediates_;
  char charset_slot_ = '(';
  std::string utf8_;
};

}  // namespace vt
