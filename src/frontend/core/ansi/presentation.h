// How the PC's page is put on a character terminal: the character set, the colours, how the
// cursor's shape is set, and which terminal modes exist. Chosen once at start, by the terminal
// from its options and environment, or as the profile every ANSI-BBS terminal shows.
#pragma once

#include <string>
#include <string_view>

namespace frontend::core {

// Cp437Cterm: code page 437 with the control codes that CTerm prints (all but NUL, BEL, BS, HT,
// LF, CR and ESC) sent as themselves, instead of the look-alikes other terminals get.
enum class Charset { Utf8, Cp437, Cp437Cterm };
// Indexed256: the VGA colours as their nearest entries of the 256-colour palette (SGR 38;5 and
// 48;5), taken only from its 6x6x6 cube and grey ramp, which every such terminal defines alike:
// the 16 below them are the terminal's own, and many make light grey and white or the two cyans
// look the same.
// EightBold: the ANSI-BBS colours, SGR 30-37 and 40-47 with 1 (bold) for a bright foreground.
// EightBoldCterm: the same, with bold and blink switched off by SGR 22 and 25 (which CTerm
// knows) rather than by a reset.
enum class Colours { Sixteen, Indexed256, TrueColour, EightBold, EightBoldCterm };
// Fixed: the terminal's cursor keeps its own shape.
enum class CursorShapes { Decscusr, LinuxConsole, Fixed };
// Which characters the terminal repeats for REP (CSI n b) right after printing one of them.
enum class Repeat { None, Ascii, Any };

struct Presentation {
  Charset charset = Charset::Utf8;
  Colours colours = Colours::Sixteen;
  CursorShapes cursor_shapes = CursorShapes::Decscusr;
  bool alternate_screen = true;  // the Linux console has none, and is cleared instead
  bool mouse = true;             // SGR mouse reports with motion, and a mouse driver for the PC
  bool bracketed_paste = true;
  bool meta_sends_escape = true;  // ask xterm to send Alt as an Esc prefix
  // Only the cursor moves every ANSI-BBS terminal knows: CUP, CUU/CUD/CUF/CUB, CR, LF and BS.
  bool basic_moves = false;
  // A picture that comes out the same whatever the reader does at the right margin and with
  // bare CR, LF and BS (a VT defers the wrap, a DOS console wraps at once and scrolls at the
  // last cell, an art viewer ignores CR and draws BS): see renderer.cpp.
  bool any_margin_rule = false;
  // A terminal that cannot place its cursor or show colours (TERM=dumb) cannot show the PC.
  bool full_screen = true;
  // ECH (CSI n X) and EL (CSI K) blank cells in the pen's background (terminfo's `bce`). The
  // page never shows the terminal's default background, so without it nothing is erased.
  bool erase_in_colour = false;
  // ED 2 with a black background blanks the screen in black on every reader, also those that
  // erase nothing else in colour (an art viewer clears to black whatever the pen): a page that
  // is mostly black blanks may start from it.
  bool clear_in_black = false;
  // ED (CSI 2 J) clears in the pen's background (terminfo's `bce`).
  bool clear_in_colour = false;
  Repeat repeat = Repeat::None;
};

enum class CharsetChoice { Automatic, Utf8, Cp437 };
enum class ColourChoice { Automatic, Sixteen, TrueColour };

}  // namespace frontend::core
