#include "frontend/terminal/terminfo.h"

#include <algorithm>
#include <array>
#include <utility>

#include "text/ascii_case.h"

// term.h defines a macro for every capability; it is included here only, after our own headers.
#include <curses.h>
#include <term.h>

namespace frontend::terminal {

namespace {

const char* String_Capability(const char* name) {
  const char* value = tigetstr(name);
  return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

bool Has_String(const char* name) {
  return String_Capability(name) != nullptr;
}

// `bytes` without terminfo's padding marks ($<5>, $<2*/>).
std::string Without_Padding(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes.substr(i, 2) == "$<") {
      const auto end = bytes.find('>', i);
      if (end != std::string_view::npos) {
        i = end;
        continue;
      }
    }
    out += bytes[i];
  }
  return out;
}

// Reads a decimal number at the front of `s` (leading zeros allowed); -1 when there is none.
int Take_Number(std::string_view& s) {
  int value = -1;
  while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
    value = (value < 0 ? 0 : value) * 10 + (s.front() - '0');
    if (value > 100000) return -1;
    s.remove_prefix(1);
  }
  return value;
}

bool Addresses_Like_Ansi(std::string_view sent, int row, int column) {
  if (sent.starts_with("\x1b["))
    sent.remove_prefix(2);
  else if (sent.starts_with("\x9b"))
    sent.remove_prefix(1);
  else
    return false;
  if (Take_Number(sent) != row + 1 || !sent.starts_with(';')) return false;
  sent.remove_prefix(1);
  return Take_Number(sent) == column + 1 && sent == "H";
}

bool Set_Up(const std::string& name) {
  int error = 0;
  // The output descriptor is only asked for a window size; -1 keeps the terminal out of it.
  return setupterm(name.c_str(), -1, &error) == OK;
}

}  // namespace

bool Is_Ansi_Cursor_Address(std::string_view cup_template) {
  const std::string pattern(cup_template);
  // Two places, so that an offset or a swapped order that one of them hides still shows.
  for (const auto& [row, column] : std::array{std::pair{4, 9}, std::pair{23, 79}}) {
    const char* sent = tiparm(pattern.c_str(), row, column);
    if (sent == nullptr || !Addresses_Like_Ansi(Without_Padding(sent), row, column)) return false;
  }
  return true;
}

TerminfoFacts Read_Terminfo(const std::string& term) {
  TerminfoFacts facts;
  if (term.empty()) return facts;
  std::string name = term;
  if (!Set_Up(name)) {
    name = text::Ascii_Lower(term);
    if (name == term || !Set_Up(name)) return facts;
  }
  facts.entry = name;
  const char* cup = String_Capability("cup");
  facts.ansi_cursor = cup != nullptr && Is_Ansi_Cursor_Address(cup);
  facts.ech = Has_String("ech");
  facts.el = Has_String("el");
  facts.bce = tigetflag("bce") > 0;
  facts.rep = Has_String("rep");
  facts.colours = std::max(tigetnum("colors"), 0);  // -1 absent, -2 not a number
  // Leave no terminal set up in the library behind.
  del_curterm(set_curterm(nullptr));
  return facts;
}

}  // namespace frontend::terminal
