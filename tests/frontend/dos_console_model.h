// A model of a DOS-console-style ANSI terminal (ANSI.SYS and the BBS terminals modelled on it),
// the strict reader of a door's stream: writing the last column moves the cursor to the first
// column of the next row at once, and scrolls the screen when that was the last row; CSI ?7l
// means nothing; LF moves down without a carriage return. It knows CUP/HVP, CUU/CUD/CUF/CUB, ED 2,
// EL 0, SGR and CSI s/u, and ignores every other sequence. Cells hold code page 437 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

struct Cell {
  std::uint8_t ch = ' ';
  int fore = 7;  // 0-7 in ANSI order (1 red, 4 blue); bold adds 8
  int back = 0;
  bool blink = false;
  bool operator==(const Cell&) const = default;
};

class Console {
 public:
  static constexpr int Columns = 80, Rows = 25;

  Console();
  void Feed(std::string_view bytes);

  const Cell& At(int column, int row) const {
    return cells_[static_cast<std::size_t>(row * Columns + column)];
  }
  int Cursor_Column() const { return x_; }
  int Cursor_Row() const { return y_; }
  // Lines that scrolled off the top.
  int Scrolled() const { return scrolled_; }

 private:
  void Put(std::uint8_t c);
  void Down();
  void Csi(std::string_view params, char final);

  std::vector<Cell> cells_;
  int x_ = 0, y_ = 0, saved_x_ = 0, saved_y_ = 0;
  Cell pen_;
  int scrolled_ = 0;
  enum class State { Ground, Escape, Csi } state_ = State::Ground;
  std::string params_;
};

}  // namespace dos
