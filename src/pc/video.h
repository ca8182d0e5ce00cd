// The video adapter as the program sees it: the colour text page at B800h, the cursor, the BIOS
// video mode and the answers of the int 10h queries the program makes.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

enum class Adapter { Vga, Ega, None };

// Which of the int 10h adapter queries get an answer: a VGA answers all three, an EGA only the
// EGA information call, a CGA or MDA none. Tests may set any mix, as some clones had.
struct AdapterAnswers {
  bool state_buffer_size;  // AX=1C00h: AL=1Ch
  bool video_access;       // AH=12h BL=32h: AL=12h
  bool ega_information;    // AH=12h BL=10h: BX and CX filled in
};

// The registers of one int 10h call, in and out.
struct Registers {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  std::uint8_t Ah() const { return ax >> 8; }
  std::uint8_t Al() const { return ax & 0xFF; }
  std::uint8_t Bl() const { return bx & 0xFF; }
  void Set_Al(std::uint8_t v) { ax = (ax & 0xFF00) | v; }
};

class Video {
 public:
  static constexpr int Columns = 80;
  static constexpr int Rows = 25;
  static constexpr int Page_Bytes = Columns * Rows * 2;
  static constexpr std::uint8_t Cursor_Hidden_Bit = 0x20;  // bit 5 of the start line

  using Page = std::array<std::uint8_t, Page_Bytes>;

  // Power-on: a blank page in light grey on black, as DOS leaves it.
  Video();

  // The text page, character and attribute per cell, exactly as at B800h:0000.
  const Page& Text_Page() const { return page_; }
  // Cells are addressed 0-based here, as the BIOS does.
  std::uint8_t Char_At(int col, int row) const { return page_[Offset(col, row)]; }
  std::uint8_t Attr_At(int col, int row) const { return page_[Offset(col, row) + 1]; }
  void Put_Cell(int col, int row, std::uint8_t ch, std::uint8_t attr);
  void Write_Page(const Page& page);

  // A counter that moves whenever anything a front-end shows changes (page, cursor).
  std::uint64_t Generation() const { return generation_; }

  int Cursor_Col() const { return cursor_col_; }
  int Cursor_Row() const { return cursor_row_; }
  void Set_Cursor_Position(int col, int row);
  std::uint8_t Cursor_Start() const { return cursor_start_; }
  std::uint8_t Cursor_End() const { return cursor_end_; }
  void Set_Cursor_Type(std::uint8_t start, std::uint8_t end);
  bool Cursor_Visible() const { return (cursor_start_ & Cursor_Hidden_Bit) == 0; }

  std::uint8_t Mode() const { return mode_; }
  void Set_Mode(std::uint8_t mode) { mode_ = mode; }
  Adapter Adapter_Class() const { return adapter_; }
  void Set_Adapter(Adapter a);
  AdapterAnswers Answers() const { return answers_; }
  void Set_Answers(AdapterAnswers answers) { answers_ = answers; }

  // BIOS video service: 01h cursor type, 02h set position, 03h read position and type,
  // 0Fh video mode, 1Ah display combination (VGA), 1Ch state-buffer size (VGA), 12h alternate
  // select (EGA/VGA).
  void Int10(Registers& r);

 private:
  static int Offset(int col, int row) { return (row * Columns + col) * 2; }

  Page page_{};
  int cursor_col_ = 0;
  int cursor_row_ = 0;
  std::uint8_t cursor_start_ = 6;
  std::uint8_t cursor_end_ = 7;
  std::uint8_t mode_ = 3;
  Adapter adapter_ = Adapter::Vga;
  AdapterAnswers answers_{true, true, true};
  std::uint64_t generation_ = 0;
};

}  // namespace pc
