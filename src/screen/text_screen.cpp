/*
 * Draws texts, areas and frames cell by cell through Put_Cell, which turns 1-based places into the
 * video's 0-based ones. Save_Area and Restore_Area share one buffer layout, so both must be given
 * the same rectangle. The cursor is moved and shaped through BIOS interrupt 10h, but saved and
 * restored through the video object, so its raw scan-line bytes come back unchanged. Delays, sound
 * and key waits are passed on to the machine.
 */
#include "screen/text_screen.h"

#include <algorithm>

#include "pc/machine.h"

namespace screen {

// A picture is 80 x 25 cells of two bytes, 4000 in all, and Show_Image hands it over whole, so a
// different page size must stop the build.
static_assert(std::tuple_size_v<ScreenImage> == pc::Video::Page_Bytes);
static_assert(TextScreen::Columns == pc::Video::Columns && TextScreen::Rows == pc::Video::Rows);

namespace {

struct FrameChars {
  std::uint8_t top_left, top, top_right, side, bottom_left, bottom_right, bottom, right_side;
};

// Styles 1 to 4 use the box-drawing characters of code page 437; 201, 205 and 187, for example,
// make a double top edge.
FrameChars Frame_For(std::uint8_t style) {
  switch (style) {
    case 0:
      return {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    case 1:
      return {218, 196, 191, 179, 192, 217, 196, 179};
    case 2:
      return {201, 205, 187, 186, 200, 188, 205, 186};
    case 3:
      return {214, 196, 183, 186, 211, 189, 196, 186};
    case 4:
      return {213, 205, 184, 179, 212, 190, 205, 179};
    default:
      return {style, style, style, style, style, style, style, style};
  }
}

}  // namespace

TextScreen::TextScreen(pc::Machine& machine)
    : machine_(machine), colour_(machine.video().Mode() != 7) {}

void TextScreen::Put_Cell(int x, int y, std::uint8_t ch, std::uint8_t attr) {
  machine_.video().Put_Cell(x - 1, y - 1, ch, attr);
}

std::uint8_t TextScreen::Char_At(int x, int y) const {
  // A place off the page reads as a blank with attribute 0, so Save_Area still stores two bytes
  // for it and the cells after it keep their position in the buffer.
  if (x < 1 || x > Columns || y < 1 || y > Rows) return ' ';
  return machine_.video().Char_At(x - 1, y - 1);
}

std::uint8_t TextScreen::Attr_At(int x, int y) const {
  if (x < 1 || x > Columns || y < 1 || y > Rows) return 0;
  return machine_.video().Attr_At(x - 1, y - 1);
}

void TextScreen::Put_Text(int x, int y, Colour f, Colour b, std::string_view text) {
  const std::uint8_t attr = Attribute(f, b);
  text = text.substr(0, Columns);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int col = x + static_cast<int>(i);
    if (col > Columns) break;
    Put_Cell(col, y, static_cast<std::uint8_t>(text[i]), attr);
  }
}

void TextScreen::Put_Centred(int x1, int x2, int y, Colour f, Colour b, std::string_view text) {
  const int span = x2 - x1 + 1;
  const int length = static_cast<int>(std::min<std::size_t>(text.size(), Columns));
  // An odd spare cell goes to the right: 5 characters in a span of 10 start at x1 + 2. Text that
  // fills or exceeds the span starts at x1 and may run past x2.
  const int x = length < span ? x1 + (span - length) / 2 : x1;
  Put_Text(x, y, f, b, text);
}

void TextScreen::Clear_Area(int x1, int y1, int x2, int y2, Colour f, Colour b) {
  x2 = std::min(x2, Columns);
  const std::uint8_t attr = Attribute(f, b);
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) Put_Cell(x, y, ' ', attr);
}

void TextScreen::Draw_Frame(int x1, int y1, int x2, int y2, Colour f, Colour b,
                            std::uint8_t style) {
  const FrameChars c = Frame_For(style);
  const std::uint8_t attr = Attribute(f, b);
  for (int x = x1 + 1; x < x2; ++x) {
    Put_Cell(x, y1, c.top, attr);
    Put_Cell(x, y2, c.bottom, attr);
  }
  for (int y = y1 + 1; y < y2; ++y) {
    Put_Cell(x1, y, c.side, attr);
    Put_Cell(x2, y, c.right_side, attr);
  }
  Put_Cell(x1, y1, c.top_left, attr);
  Put_Cell(x2, y1, c.top_right, attr);
  Put_Cell(x1, y2, c.bottom_left, attr);
  Put_Cell(x2, y2, c.bottom_right, attr);
}

void TextScreen::Fill_Frame(int x1, int y1, int x2, int y2, Colour f, Colour b,
                            std::uint8_t style) {
  // Only a frame of at least 3 x 3 cells has an interior: columns 10 to 12 leave just column 11 to
  // clear.
  if (x2 - x1 >= 2 && y2 - y1 >= 2) Clear_Area(x1 + 1, y1 + 1, x2 - 1, y2 - 1, f, b);
  Draw_Frame(x1, y1, x2, y2, f, b, style);
}

void TextScreen::Save_Area(int x1, int y1, int x2, int y2, AreaBuffer& buffer) const {
  // Row by row, character before attribute: a strip of 5 cells gives 10 bytes. Old contents are
  // dropped first, so a buffer can be reused.
  buffer.clear();
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      buffer.push_back(Char_At(x, y));
      buffer.push_back(Attr_At(x, y));
    }
}

void TextScreen::Restore_Area(int x1, int y1, int x2, int y2, const AreaBuffer& buffer) {
  std::size_t i = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x, i += 2) {
      // A buffer too short for the rectangle ends the restore early instead of being read past its
      // end.
      if (i + 1 >= buffer.size()) return;
      Put_Cell(x, y, buffer[i], buffer[i + 1]);
    }
}

void TextScreen::Move_Cursor(int x, int y) {
  pc::Registers r;
  // Function 02h takes the row in DH and the column in DL, both 0-based: x = 10, y = 5 gives
  // 0409h. Places off the page are pulled to the nearest edge.
  r.ax = 0x0200;
  r.dx = static_cast<std::uint16_t>(std::clamp(y, 1, Rows) - 1) << 8 |
         static_cast<std::uint16_t>(std::clamp(x, 1, Columns) - 1);
  machine_.video().Int10(r);
}

CursorState TextScreen::Read_Cursor() const {
  const pc::Video& v = machine_.video();
  // The mask also drops the hiding bit, so a hidden cursor looks like a visible one here; use
  // Save_Cursor when it has to be put back.
  return {v.Cursor_Col() + 1, v.Cursor_Row() + 1,
          static_cast<std::uint8_t>(v.Cursor_Start() & 0x0F),
          static_cast<std::uint8_t>(v.Cursor_End() & 0x0F)};
}

void TextScreen::Set_Cursor_Shape(std::uint8_t top, std::uint8_t bottom) {
  if (top == 0 && bottom == 0)
    Set_Cursor_Lines(0, 0, true);
  else
    Set_Cursor_Lines(top, bottom);
}

void TextScreen::Set_Cursor_Lines(std::uint8_t start, std::uint8_t end, bool hidden) {
  pc::Registers r;
  r.ax = 0x0100;
  if (hidden) start |= pc::Video::Cursor_Hidden_Bit;
  r.cx = static_cast<std::uint16_t>(start << 8 | end);
  machine_.video().Int10(r);
}

SavedCursor TextScreen::Save_Cursor() const {
  const pc::Video& v = machine_.video();
  return {v.Cursor_Col(), v.Cursor_Row(), v.Cursor_Start(), v.Cursor_End()};
}

void TextScreen::Restore_Cursor(const SavedCursor& cursor) {
  pc::Video& v = machine_.video();
  v.Set_Cursor_Position(cursor.col, cursor.row);
  v.Set_Cursor_Type(cursor.start, cursor.end);
}

// Tries three BIOS calls, VGA ones first. A BIOS that knows function 1Ch or 12h/32h answers with
// the function number in AL. The registers are reset between calls because each call may change
// them.
bool TextScreen::Has_EGA_VGA() {
  pc::Video& v = machine_.video();
  pc::Registers r;
  r.ax = 0x1C00;
  r.cx = 0x0007;
  v.Int10(r);
  if (r.Al() == 0x1C) return true;
  r = {};
  r.ax = 0x1200;
  r.bx = 0x0032;
  v.Int10(r);
  if (r.Al() == 0x12) return true;
  r = {};
  r.ax = 0x1200;
  r.bx = 0x0010;
  // The EGA information call returns its answer in BX and CX; an adapter without it leaves this
  // preset value standing.
  r.cx = 0xFFFF;
  v.Int10(r);
  return r.cx != 0xFFFF;
}

void TextScreen::Show_Image(const ScreenImage& image) {
  machine_.video().Write_Page(image);
}

void TextScreen::Wait_Ms(long ms) {
  if (ms > 0) machine_.Delay(std::chrono::milliseconds(ms));
}

void TextScreen::Beep(unsigned hz, long ms) {
  // The call blocks for the whole tone; with ms at 0 or below, Wait_Ms returns at once and the
  // tone is cut off immediately.
  machine_.speaker().Tone_On(hz);
  Wait_Ms(ms);
  machine_.speaker().Tone_Off();
}

void TextScreen::Wait_For_Key() {
  while (machine_.keyboard().Empty()) machine_.Wait_For_Input();
}

}  // namespace screen
