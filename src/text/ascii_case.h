// Capitals and small letters of ASCII alone, as file names, terminal types and DOS keys compare
// them: no locale, and every byte above 127 stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace text {

constexpr char Ascii_Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char Ascii_Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string Ascii_Lower(std::string_view s) {
  std::string lower(s);
  for (char& c : lower) c = Ascii_Lower(c);
  return lower;
}

constexpr bool Same_Ignoring_Case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Ascii_Lower(a[i]) != Ascii_Lower(b[i])) return false;
  return true;
}

}  // namespace text
