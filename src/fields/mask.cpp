/*
 * Interprets input masks one character at a time: which mask characters are input positions, what
 * each accepts, and how text positions map to mask positions. Text holds only what was typed,
 * without literals, so Marker_Index and Merge_Mask both count markers to line the two up.
 */
#include "fields/mask.h"

#include "text/ascii_case.h"

namespace fields {

namespace {

bool Is_Letter(std::uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// ü ä Ä ö Ö Ü ß in code page 437.
bool Is_Umlaut(std::uint8_t c) {
  switch (c) {
    case 129:
    case 132:
    case 142:
    case 148:
    case 153:
    case 154:
    case 225:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool Is_Marker(char c) {
  return c == '*' || c == '!' || c == '#' || c == '@';
}

std::uint8_t Marker_Change(char marker, std::uint8_t c) {
  if (marker == '!') return static_cast<std::uint8_t>(text::Ascii_Upper(static_cast<char>(c)));
  return c;
}

bool Marker_Accepts(char marker, std::uint8_t c) {
  switch (marker) {
    case '*':
    case '!':
      // The unsigned type matters: codes 128 to 255 would be negative in a signed char and fail
      // this test.
      return c >= 32;
    case '#':
      return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'E' || c == 'e';
    case '@':
      return Is_Letter(c) || c == ' ' || c == ',' || c == '.' || c == ':' || c == ';' ||
             Is_Umlaut(c);
    default:
      return false;
  }
}

int Count_Markers(std::string_view mask) {
  int n = 0;
  for (char c : mask) n += Is_Marker(c) ? 1 : 0;
  return n;
}

int Marker_Index(std::string_view mask, int k) {
  if (k < 1) return 0;
  // Only markers lower k: in "##-##" the third marker is at index 4.
  for (std::size_t i = 0; i < mask.size(); ++i)
    if (Is_Marker(mask[i]) && --k == 0) return static_cast<int>(i) + 1;
  return 0;
}

std::string Merge_Mask(std::string_view text, std::string_view mask, std::uint8_t pad) {
  std::string shown(mask);
  std::size_t k = 0;
  for (char& c : shown) {
    if (!Is_Marker(c)) continue;
    // Text "12" in "##-##" shows "12-" and two pads; text beyond the last marker is left out.
    c = k < text.size() ? text[k] : static_cast<char>(pad);
    ++k;
  }
  return shown;
}

}  // namespace fields
