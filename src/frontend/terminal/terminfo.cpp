#include "frontend/terminal/terminfo.h"

// term.h defines a macro for every capability; it is included here only, after our own headers.
#include <curses.h>
#include <term.h>

namespace frontend::terminal {

namespace {

bool Has_String(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

}  // namespace

TerminfoFacts Read_Terminfo(const std::string& term) {
  TerminfoFacts facts;
  if (term.empty()) return facts;
  int error = 0;
  // The output descriptor is only asked for a window size; -1 keeps the terminal out of it.
  if (setupterm(term.c_str(), -1, &error) != OK) return facts;
  facts.ech = Has_String("ech");
  facts.el = Has_String("el");
  facts.bce = tigetflag("bce") > 0;
  facts.rep = Has_String("rep");
  // Leave no terminal set up in the library behind.
  del_curterm(set_curterm(nullptr));
  return facts;
}

}  // namespace frontend::terminal
