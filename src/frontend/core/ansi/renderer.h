// Turns the PC's page into terminal output: from what the terminal shows now to what the page
// holds, only the cells that changed, with the shortest cursor moves and SGR changes; nothing at
// all when nothing changed. A pure function of its arguments: the terminal is described by a
// TerminalState that the caller keeps between frames.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/core/ansi/presentation.h"
#include "frontend/core/loop/page_origin.h"
#include "pc/video.h"

namespace frontend::core {

struct CursorView {
  int column = 0;  // page cell, 0-based
  int row = 0;
  bool visible = false;
  bool underline = true;  // else a block
  bool operator==(const CursorView&) const = default;
};

// The page cursor as a terminal can show it: hidden by bit 5 of the start line or by a start
// line below the end line (as a VGA does), an underline when it starts in the cell's lower half.
CursorView Cursor_Of(const pc::Video& video);

// What the terminal shows, as far as the output so far tells.
struct TerminalState {
  bool page_known = false;
  pc::Video::Page page{};
  int pen = -1;     // Unknown_Pen
  int column = -1;  // the terminal's cursor, 0-based terminal cell; -1 when not known
  int row = -1;
  int cursor_visible = -1;  // -1 not known
  int cursor_underline = -1;

  // After the screen was cleared or set up anew: nothing is known but the cursor's look.
  void Forget_Screen() {
    page_known = false;
    pen = -1;
    column = row = -1;
  }
  void Forget_All() {
    Forget_Screen();
    cursor_visible = cursor_underline = -1;
  }
};

struct Layout {
  int columns = pc::Video::Columns;  // the terminal's size
  int rows = pc::Video::Rows;
  Origin origin;  // where the page's first cell is
};

// The page is drawn with autowrap off, so writing the last column leaves the cursor there.
std::string Render(TerminalState& shown, const pc::Video::Page& page, const CursorView& cursor,
                   const Presentation& presentation, const Layout& layout);

// The picture a program leaves behind, for the normal screen at exit: the rows down to the
// cursor (or to the last row that shows anything, if that is lower), from the left edge of the
// terminal as a shell would go on, then the cursor where the program put it. Starts at the
// beginning of the terminal's current line.
// Where the cursor is left after the last picture: where the program had it, or at the start of
// the line below the picture when it was hidden.
CursorView Exit_Cursor(const pc::Video::Page& page, const CursorView& cursor);

std::string Render_Exit_Picture(const pc::Video::Page& page, const CursorView& cursor,
                                const Presentation& presentation, int columns);

// The request for a bigger terminal, on a cleared screen of this size.
std::string Render_Too_Small(int columns, int rows);

}  // namespace frontend::core
