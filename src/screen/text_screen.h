// Writing to the 80x25 text page: texts, areas, frames, saved areas, the cursor and whole
// pictures. Coordinates are 1-based (columns 1..80, rows 1..25). Writes never move the cursor
// and never reach outside the page.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pc {
class Machine;
}

namespace screen {

using Colour = std::uint8_t;
using ScreenImage = std::array<std::uint8_t, 80 * 25 * 2>;
using AreaBuffer = std::vector<std::uint8_t>;

constexpr std::uint8_t Attribute(Colour fore, Colour back) {
  return static_cast<std::uint8_t>((back & 0x0F) << 4 | (fore & 0x0F));
}

struct CursorState {
  int x = 1, y = 1;
  std::uint8_t top = 0, bottom = 0;  // low four bits of the start and end scan lines
};

// The cursor exactly as the video BIOS holds it: place (0-based) and whole scan-line bytes, the
// hiding bit included, so that putting it back restores a hidden cursor's shape as well.
struct SavedCursor {
  int col = 0, row = 0;
  std::uint8_t start = 0, end = 0;
};

class TextScreen {
 public:
  static constexpr int Columns = 80;
  static constexpr int Rows = 25;

  explicit TextScreen(pc::Machine& machine);

  // Colour text mode, or a monochrome one (BIOS mode 7), as found at start.
  bool Is_Colour() const { return colour_; }

  void Put_Text(int x, int y, Colour f, Colour b, std::string_view text);
  void Put_Centred(int x1, int x2, int y, Colour f, Colour b, std::string_view text);
  void Clear_Area(int x1, int y1, int x2, int y2, Colour f, Colour b);
  // Style 0 blanks, 1 single, 2 double, 3 double sides, 4 double top and bottom; any other
  // style draws the whole frame with that character.
  void Draw_Frame(int x1, int y1, int x2, int y2, Colour f, Colour b, std::uint8_t style);
  void Fill_Frame(int x1, int y1, int x2, int y2, Colour f, Colour b, std::uint8_t style);
  void Save_Area(int x1, int y1, int x2, int y2, AreaBuffer& buffer) const;
  void Restore_Area(int x1, int y1, int x2, int y2, const AreaBuffer& buffer);

  void Move_Cursor(int x, int y);
  CursorState Read_Cursor() const;
  // Shape 0,0 hides the cursor.
  void Set_Cursor_Shape(std::uint8_t top, std::uint8_t bottom);
  // The scan lines as the video BIOS sets them; a hidden cursor keeps its lines for later.
  void Set_Cursor_Lines(std::uint8_t start, std::uint8_t end, bool hidden = false);
  SavedCursor Save_Cursor() const;
  void Restore_Cursor(const SavedCursor& cursor);
  void Cursor_Hidden() { Set_Cursor_Shape(0, 0); }
  void Cursor_Block() { Set_Cursor_Shape(0, 7); }
  void Cursor_Underline() { Set_Cursor_Shape(6, 7); }

  bool Has_EGA_VGA();
  void Show_Image(const ScreenImage& image);
  void Wait_Ms(long ms);
  // The console's tone: the speaker sounds `hz` for `ms` milliseconds, then stops.
  void Beep(unsigned hz, long ms);
  // Blocks until a key waits in the keyboard buffer, and leaves it there.
  void Wait_For_Key();

  // One cell, for the pieces that draw cell by cell (1-based, silently clipped).
  void Put_Cell(int x, int y, std::uint8_t ch, std::uint8_t attr);
  std::uint8_t Char_At(int x, int y) const;
  std::uint8_t Attr_At(int x, int y) const;

 private:
  pc::Machine& machine_;
  bool colour_;
};

}  // namespace screen
