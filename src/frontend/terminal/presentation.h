// How the PC's page is put on the terminal: the character set, the colours, how the cursor's
// shape is set, and which terminal modes exist. Chosen once at start from the options and the
// environment.
#pragma once

#include <string>
#include <string_view>

namespace frontend::terminal {

enum class Charset { Utf8, Cp437 };
// EightBold: the ANSI-BBS colours, SGR 30-37 and 40-47 with 1 (bold) for a bright foreground.
enum class Colours { Sixteen, TrueColour, EightBold };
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
  // A terminal that cannot place its cursor or show colours (TERM=dumb) cannot show the PC.
  bool full_screen = true;
  // ECH (CSI n X) and EL (CSI K) blank cells in the pen's background (terminfo's `bce`). The
  // page never shows the terminal's default background, so without it nothing is erased.
  bool erase_in_colour = false;
  Repeat repeat = Repeat::None;
};

// What the terminal's terminfo entry says it can do.
struct TerminfoFacts {
  bool ech = false;  // erase characters
  bool el = false;   // erase to the end of the line
  bool bce = false;  // erasing uses the background colour
  bool rep = false;  // repeat the last character
};

struct Environment {
  std::string_view term;       // TERM
  std::string_view colorterm;  // COLORTERM
  bool utf8_locale = true;     // the locale leaves the terminal to UTF-8
};

// Whether the locale the environment names (LC_ALL, else LC_CTYPE, else LANG) leaves the terminal
// to UTF-8: yes unless it names another character set. The C and POSIX locales, an unset one and
// one without a character set name none: what they run in is almost always a UTF-8 terminal.
// Read from the names, so the locale's tables need not be loaded.
bool Locale_Allows_Utf8(std::string_view lc_all, std::string_view lc_ctype, std::string_view lang);

enum class CharsetChoice { Automatic, Utf8, Cp437 };
enum class ColourChoice { Automatic, Sixteen, TrueColour };

// Erasing follows the terminfo entry. Repeating is only what the entry claims: the host checks
// at start what the terminal really repeats, since many terminals that call themselves xterm do
// not repeat, or repeat ASCII only.
Presentation Choose_Presentation(const Environment& env, CharsetChoice charset,
                                 ColourChoice colours, const TerminfoFacts& terminfo = {});

}  // namespace frontend::terminal
