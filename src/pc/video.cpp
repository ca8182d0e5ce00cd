/*
 * Holds the text screen, cursor and adapter answers, with a counter that moves when the visible
 * part changes. Direct calls and the int 10h cursor functions go through the same setters, so both
 * are counted alike. The int 10h queries only fill in registers, and a query the adapter does not
 * know leaves them as they came.
 */
#include "pc/video.h"

namespace pc {

Video::Video() {
  for (int i = 0; i < Page_Bytes; i += 2) {
    page_[i] = ' ';
    page_[i + 1] = 0x07;
  }
}

void Video::Put_Cell(int col, int row, std::uint8_t ch, std::uint8_t attr) {
  if (col < 0 || col >= Columns || row < 0 || row >= Rows) return;
  const int at = Offset(col, row);
  // Rewriting a cell with what it already holds does not count as a change.
  if (page_[at] == ch && page_[at + 1] == attr) return;
  page_[at] = ch;
  page_[at + 1] = attr;
  ++generation_;
}

void Video::Write_Page(const Page& page) {
  page_ = page;
  ++generation_;
}

void Video::Set_Cursor_Position(int col, int row) {
  if (col == cursor_col_ && row == cursor_row_) return;
  cursor_col_ = col;
  cursor_row_ = row;
  ++generation_;
}

void Video::Set_Cursor_Type(std::uint8_t start, std::uint8_t end) {
  cursor_start_ = start;
  cursor_end_ = end;
  ++generation_;
}

void Video::Set_Adapter(Adapter a) {
  adapter_ = a;
  // An EGA gets {false, false, true}. Any mix given to Set_Answers is overwritten here, so that
  // call must come second.
  answers_ = {a == Adapter::Vga, a == Adapter::Vga, a != Adapter::None};
}

void Video::Int10(Registers& r) {
  switch (r.Ah()) {
    case 0x01:
      Set_Cursor_Type(r.cx >> 8, r.cx & 0xFF);
      break;
    case 0x02:
      Set_Cursor_Position(r.dx & 0xFF, r.dx >> 8);
      break;
    case 0x03:
      // Start 6 and end 7 give CX 0607h; row 2, column 5 give DX 0205h.
      r.cx = static_cast<std::uint16_t>(cursor_start_ << 8 | cursor_end_);
      r.dx = static_cast<std::uint16_t>(cursor_row_ << 8 | cursor_col_);
      break;
    case 0x0F:
      r.ax = static_cast<std::uint16_t>(Columns << 8 | mode_);
      break;
    case 0x1A:  // display combination (VGA): the active display in BL
      if (adapter_ == Adapter::Vga && r.Al() == 0x00) {
        r.Set_Al(0x1A);
        r.bx = mode_ == 7 ? 0x0007 : 0x0008;  // VGA with a monochrome or a colour monitor
      }
      break;
    case 0x1C:  // only a VGA knows the video-state functions
      if (answers_.state_buffer_size && r.Al() == 0x00) r.Set_Al(0x1C);
      break;
    case 0x12:
      if (r.Bl() == 0x32 && answers_.video_access) r.Set_Al(0x12);
      if (r.Bl() == 0x10 && answers_.ega_information) {
        r.bx = 0x0003;  // colour mode, 256 KiB
        r.cx = 0x0009;  // switch settings of an enhanced colour display
      }
      break;
    default:
      break;
  }
}

}  // namespace pc
