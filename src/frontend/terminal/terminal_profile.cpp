#include "frontend/terminal/terminal_profile.h"

#include <string>

#include "text/ascii_case.h"

namespace frontend::terminal {

using namespace core;

bool Locale_Allows_Utf8(std::string_view lc_all, std::string_view lc_ctype, std::string_view lang) {
  const std::string_view name = !lc_all.empty() ? lc_all : !lc_ctype.empty() ? lc_ctype : lang;
  // language_TERRITORY.codeset@modifier; a bare name is a codeset only when it is UTF-8's
  const auto dot = name.find('.');
  std::string codeset;
  for (char c : dot == std::string_view::npos ? name : name.substr(dot + 1)) {
    if (c == '@') break;
    if (c != '-') codeset += text::Ascii_Lower(c);
  }
  return dot == std::string_view::npos || codeset == "utf8";
}

core::Presentation Choose_Presentation(const Environment& env, core::CharsetChoice charset,
                                       core::ColourChoice colours, const TerminfoFacts& terminfo) {
  core::Presentation p;
  switch (charset) {
    case core::CharsetChoice::Utf8:
      p.charset = core::Charset::Utf8;
      break;
    case core::CharsetChoice::Cp437:
      p.charset = core::Charset::Cp437;
      break;
    case core::CharsetChoice::Automatic:
      p.charset = env.utf8_locale ? core::Charset::Utf8 : core::Charset::Cp437;
      break;
  }
  switch (colours) {
    case core::ColourChoice::Sixteen:
      p.colours = core::Colours::Sixteen;
      break;
    case core::ColourChoice::TrueColour:
      p.colours = core::Colours::TrueColour;
      break;
    case core::ColourChoice::Automatic:
      p.colours = env.colorterm == "truecolor" || env.colorterm == "24bit"
                      ? core::Colours::TrueColour
                  : terminfo.colours >= 256 ? core::Colours::Indexed256
                                            : core::Colours::Sixteen;
      break;
  }
  // The entry's own name where there is one: a TERM of LINUX is the linux console.
  const std::string_view term = terminfo.entry.empty() ? env.term : terminfo.entry;
  if (term == "linux" || term.starts_with("linux-")) {
    p.cursor_shapes = core::CursorShapes::LinuxConsole;
    p.alternate_screen = false;
    p.mouse = false;  // its mouse goes through gpm, not through the terminal
    p.bracketed_paste = false;
    p.meta_sends_escape = false;
  }
  // A dumb terminal in any case, even where no terminfo entry says so.
  if ((!terminfo.entry.empty() && !terminfo.ansi_cursor) || text::Ascii_Lower(term) == "dumb")
    p.full_screen = false;
  p.erase_in_colour = terminfo.ech && terminfo.el && terminfo.bce;
  p.clear_in_colour = terminfo.bce;
  p.repeat = terminfo.rep ? core::Repeat::Any : core::Repeat::None;
  // Terminals too old to report a mouse.
  if (term.empty() || term == "dumb" || term.starts_with("vt") || term.starts_with("ansi"))
    p.mouse = false;
  return p;
}

}  // namespace frontend::terminal
