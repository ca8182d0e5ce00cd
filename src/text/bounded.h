// Bounded strings: every text with a maximum length is cut where it is stored, here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

inline std::string Cut(std::string_view s, std::size_t max_length) {
  return std::string(s.substr(0, max_length));
}

// Cut or pad with blanks to exactly `width` characters.
inline std::string Fit(std::string_view s, std::size_t width) {
  std::string out = Cut(s, width);
  out.resize(width, ' ');
  return out;
}

}  // namespace text
