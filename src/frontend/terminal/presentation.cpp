/*
 * Settles once how the page will be shown, from the environment's names, the user's choices and
 * the terminfo facts. An explicit choice of character set or colours beats the environment; what
 * remains starts from the defaults in Presentation and is narrowed by TERM.
 */
#include "frontend/terminal/presentation.h"

#include <string>

namespace frontend::terminal {

bool Locale_Allows_Utf8(std::string_view lc_all, std::string_view lc_ctype, std::string_view lang) {
  // The first name that is not empty wins, so an empty LC_ALL counts as unset and LC_CTYPE is
  // looked at next.
  const std::string_view name = !lc_all.empty() ? lc_all : !lc_ctype.empty() ? lc_ctype : lang;
  // language_TERRITORY.codeset@modifier; a bare name is a codeset only when it is UTF-8's
  const auto dot = name.find('.');
  std::string codeset;
  // Case, hyphens and the modifier drop out: "en_US.UTF-8@euro" gives "utf8", while
  // "de_DE.ISO-8859-1" gives "iso88591" and is refused.
  for (char c : dot == std::string_view::npos ? name : name.substr(dot + 1)) {
    if (c == '@') break;
    if (c != '-') codeset += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return dot == std::string_view::npos || codeset == "utf8";
}

Presentation Choose_Presentation(const Environment& env, CharsetChoice charset,
                                 ColourChoice colours, const TerminfoFacts& terminfo) {
  Presentation p;
  switch (charset) {
    case CharsetChoice::Utf8:
      p.charset = Charset::Utf8;
      break;
    case CharsetChoice::Cp437:
      p.charset = Charset::Cp437;
      break;
    case CharsetChoice::Automatic:
      p.charset = env.utf8_locale ? Charset::Utf8 : Charset::Cp437;
      break;
  }
  switch (colours) {
    case ColourChoice::Sixteen:
      p.colours = Colours::Sixteen;
      break;
    case ColourChoice::TrueColour:
      p.colours = Colours::TrueColour;
      break;
    case ColourChoice::Automatic:
      p.colours = env.colorterm == "truecolor" || env.colorterm == "24bit" ? Colours::TrueColour
                                                                           : Colours::Sixteen;
      break;
  }
  const std::string_view term = env.term;
  if (term == "linux" || term.starts_with("linux-")) {
    p.cursor_shapes = CursorShapes::LinuxConsole;
    p.alternate_screen = false;
    p.mouse = false;  // its mouse goes through gpm, not through the terminal
    p.bracketed_paste = false;
    p.meta_sends_escape = false;
  }
  if (term == "dumb") p.full_screen = false;
  p.erase_in_colour = terminfo.ech && terminfo.el && terminfo.bce;
  // This is only the claim: TerminalHost holds it back while probing and then takes the lesser of
  // claim and result, so the order of Repeat's values matters.
  p.repeat = terminfo.rep ? Repeat::Any : Repeat::None;
  // Terminals too old to report a mouse.
  if (term.empty() || term == "dumb" || term.starts_with("vt") || term.starts_with("ansi"))
    p.mouse = false;
  return p;
}

}  // namespace frontend::terminal
