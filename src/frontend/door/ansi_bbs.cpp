#include "frontend/door/ansi_bbs.h"

#include "frontend/core/ansi/cursor_moves.h"
#include "pc/video.h"

namespace frontend::door {

// The stream for every reader at once. Three readers of one stream disagree:
// - a VT-style terminal defers the wrap after the last column and honours CSI ?7l (no wrap);
// - a DOS-console-style terminal moves to the next row as soon as the last column is written,
//   scrolls when that is the last row, takes LF as a move down without CR, and knows only CUP,
//   CUU/CUD/CUF/CUB, ED 2, EL, SGR and CSI s/u;
// - an art viewer (ansilove) starts a new line at LF, ignores CR, draws BS and BEL as
//   characters, knows no EL, clears to black at ED 2, and wraps before the character that
//   follows the last column, whatever it is.
// What they all agree on, and costs least: CUP and CUU/CUD/CUF/CUB (never beyond the last
// column); CR LF as a move to the next row's first column, and a further LF there; after a
// character in the last column, where the cursor is differs, so the next move is a CUP; the
// last cell is never written (see the renderer); SGR with 0, 1, 5, 30-37 and 40-47 only; ED 2
// only in black, where each of them blanks the screen in black; and a question a reader may not
// know (CSI c, CSI 6n) only before a clearing.
core::Presentation Ansi_Bbs_Presentation() {
  core::Presentation p;
  p.charset = core::Charset::Cp437;
  p.colours = core::Colours::EightBold;
  p.cursor_shapes = core::CursorShapes::Fixed;
  p.alternate_screen = false;
  p.mouse = false;
  p.bracketed_paste = false;
  p.meta_sends_escape = false;
  p.basic_moves = true;
  p.any_margin_rule = true;
  p.clear_in_black = true;
  return p;
}

// CTerm, by its own documentation: it prints every control code but NUL, BEL, BS, HT, LF, CR
// and ESC as its glyph; it erases (ED, EL, ECH) in the current attribute; REP repeats the last
// graphic character; SGR 22 and 25 switch bold and blink off; and with CSI ?7l a character in
// the last column leaves the cursor there, so the last cell is written like any other. ED 2
// also takes its cursor home, which the renderer never relies on either way.
core::Presentation Cterm_Presentation() {
  core::Presentation p = Ansi_Bbs_Presentation();
  p.charset = core::Charset::Cp437Cterm;
  p.colours = core::Colours::EightBoldCterm;
  p.any_margin_rule = false;
  p.erase_in_colour = true;
  p.repeat = core::Repeat::Any;
  return p;
}

std::string Ring_Bell(core::TerminalState& shown, const core::Presentation& presentation) {
  if (!presentation.any_margin_rule) return "\a";
  std::string out;
  if (shown.column < 0 || shown.row < 0) {
    // Where the cursor is differs between readers: put it in a known place first.
    core::Append_Cursor_Position(out, 0, 0);
    shown.column = shown.row = 0;
  }
  out += '\a';
  const std::size_t at =
      static_cast<std::size_t>(shown.row * pc::Video::Columns + shown.column) * 2;
  if (at < shown.page.size()) {
    shown.page[at] = '\a';  // as the viewer shows it, in the pen's colours
    shown.page[at + 1] = static_cast<std::uint8_t>(shown.pen < 0 ? 0x07 : shown.pen);
  }
  shown.column = -1;
  return out;
}

}  // namespace frontend::door
