// Which presentation a terminal gets: from the command line's choices, the environment (TERM,
// COLORTERM, the locale) and what the terminal's terminfo entry says it can do.
#pragma once

#include <string>
#include <string_view>

#include "frontend/core/ansi/presentation.h"

namespace frontend::terminal {

// What the terminal's terminfo entry says it can do.
struct TerminfoFacts {
  bool ech = false;          // erase characters
  bool el = false;           // erase to the end of the line
  bool bce = false;          // erasing uses the background colour
  bool rep = false;          // repeat the last character
  int colours = 0;           // how many colours it has (`colors`); 0: not said
  std::string entry;         // the name the entry was found under; empty: none was found
  bool ansi_cursor = false;  // the entry places the cursor as the program does (CSI row;col H)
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

// Colours unless told: 24-bit where COLORTERM says the terminal has them, else the nearest of the
// 256-colour palette where the entry has 256 colours or more, else the terminal's 16.
// A terminal whose entry cannot place the cursor as the program does (dumb, vt52) cannot show
// the PC; one without an entry is taken for an ANSI terminal. Erasing follows the entry. Repeating
// is only what the entry claims: the host checks at start what the terminal really repeats, since
// many terminals that call themselves xterm do not repeat, or repeat ASCII only.
core::Presentation Choose_Presentation(const Environment& env, core::CharsetChoice charset,
                                       core::ColourChoice colours,
                                       const TerminfoFacts& terminfo = {});

}  // namespace frontend::terminal
