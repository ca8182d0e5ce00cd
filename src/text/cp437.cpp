/*
 * Converts between code page 437 and UTF-8 by way of Unicode code points, using the table and the
 * decoder from the header.
 */
#include "text/cp437.h"

namespace text {

void Append_Utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // Six bits go into each trailing byte: α, U+03B1, becomes CE B1.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Cp437_To_Utf8(std::string_view cp437) {
  std::string out;
  // Three bytes are the most that a code point below 0x10000 needs.
  out.reserve(cp437.size() * 3);
  for (char ch : cp437) Append_Utf8(out, Cp437_Unicode[static_cast<unsigned char>(ch)]);
  return out;
}

std::string Utf8_To_Cp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    // The decoder moves i on, which is why the loop header has no increment.
    const auto code = To_Cp437(Decode_Utf8(utf8, i));
    // Control codes and DEL become a question mark too, just like characters the code page lacks.
    out += code && *code >= 0x20 && *code != 0x7F ? static_cast<char>(*code) : '?';
  }
  return out;
}

}  // namespace text
