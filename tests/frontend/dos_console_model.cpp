/*
 * Plays a byte stream onto a grid of cells. Feed keeps its parser state between calls, so a
 * sequence may be cut anywhere; plain bytes go to Put and finished sequences to Csi. Both work on
 * one cursor and one pen, and every move keeps the cursor inside the grid, which the unchecked
 * cell indexing relies on.
 */
#include "dos_console_model.h"

#include <algorithm>
#include <string>

namespace dos {

namespace {

// An empty field becomes -1, so "5;;7" gives 5, -1, 7, and even empty text gives one entry, which
// lets Csi read p[0] unchecked. The ceiling keeps long digit runs from overflowing.
std::vector<int> Numbers(std::string_view s) {
  std::vector<int> out(1, -1);
  for (char c : s) {
    if (c == ';') {
      out.push_back(-1);
    } else if (c >= '0' && c <= '9') {
      int& v = out.back();
      v = std::min((v < 0 ? 0 : v) * 10 + (c - '0'), 100000);
    }
  }
  return out;
}

int Get(const std::vector<int>& p, std::size_t i, int fallback) {
  return i < p.size() && p[i] > 0 ? p[i] : fallback;
}

}  // namespace

Console::Console() : cells_(static_cast<std::size_t>(Columns * Rows)) {}

void Console::Feed(std::string_view bytes) {
  for (char byte : bytes) {
    const auto b = static_cast<std::uint8_t>(byte);
    switch (state_) {
      case State::Escape:
        // ESC and any other byte than [ is a sequence it does not know.
        state_ = b == '[' ? State::Csi : State::Ground;
        params_.clear();
        continue;
      case State::Csi:
        if (b >= 0x20 && b <= 0x3F) {
          params_ += static_cast<char>(b);
        } else {
          state_ = State::Ground;
          // Any other byte, a control code for instance, drops the sequence and is itself
          // swallowed.
          if (b >= 0x40 && b <= 0x7E) Csi(params_, static_cast<char>(b));
        }
        continue;
      case State::Ground:
        break;
    }
    switch (b) {
      case 0x1B:
        state_ = State::Escape;
        break;
      case '\r':
        x_ = 0;
        break;
      case '\n':
        Down();
        break;
      case '\b':
        x_ = std::max(0, x_ - 1);
        break;
      case 0x07:  // the bell rings
        break;
      default:
        Put(b);
    }
  }
}

void Console::Put(std::uint8_t c) {
  Cell cell = pen_;
  cell.ch = c;
  cells_[static_cast<std::size_t>(y_ * Columns + x_)] = cell;
  if (++x_ == Columns) {
    x_ = 0;
    Down();
  }
}

void Console::Down() {
  if (y_ < Rows - 1) {
    ++y_;
    return;
  }
  // The top row travels to the bottom, where the fill then blanks it.
  std::rotate(cells_.begin(), cells_.begin() + Columns, cells_.end());
  std::fill(cells_.end() - Columns, cells_.end(), Cell{' ', 7, pen_.back, false});
  ++scrolled_;
}

void Console::Csi(std::string_view params, char final) {
  // Numbers skips characters it does not know, so without this "?2J" would clear the screen.
  if (!params.empty() && (params[0] < '0' || params[0] > ';')) return;  // private: not known
  const std::vector<int> p = Numbers(params);
  const int n = Get(p, 0, 1);
  switch (final) {
    case 'H':
    case 'f':
      // Positions count from 1 and are held to the screen: "30;100" lands on row 24, column 79.
      y_ = std::clamp(Get(p, 0, 1) - 1, 0, Rows - 1);
      x_ = std::clamp(Get(p, 1, 1) - 1, 0, Columns - 1);
      break;
    case 'A':
      y_ = std::max(0, y_ - n);
      break;
    case 'B':
      y_ = std::min(Rows - 1, y_ + n);
      break;
    case 'C':
      x_ = std::min(Columns - 1, x_ + n);
      break;
    case 'D':
      x_ = std::max(0, x_ - n);
      break;
    case 'J':
      if (p[0] == 2) {  // clears in the pen's colours and homes the cursor
        std::fill(cells_.begin(), cells_.end(), Cell{' ', 7, pen_.back, false});
        x_ = y_ = 0;
      }
      break;
    case 'K':
      if (p[0] <= 0)
        std::fill(cells_.begin() + y_ * Columns + x_, cells_.begin() + (y_ + 1) * Columns,
                  Cell{' ', 7, pen_.back, false});
      break;
    case 'm':
      // Codes apply from left to right: "0;1;34" resets, makes the colour 7 | 8 = 15, then keeps
      // the bold bit for 8 | 4 = 12.
      for (int v : p) {
        if (v <= 0)
          pen_ = Cell{};
        else if (v == 1)
          pen_.fore |= 8;
        else if (v == 5)
          pen_.blink = true;
        else if (v >= 30 && v <= 37)
          pen_.fore = (pen_.fore & 8) | (v - 30);
        else if (v >= 40 && v <= 47)
          pen_.back = v - 40;
      }
      break;
    case 's':
      saved_x_ = x_, saved_y_ = y_;
      break;
    case 'u':
      x_ = saved_x_, y_ = saved_y_;
      break;
    default:
      break;
  }
}

}  // namespace dos
