/*
 * Takes the door's raw output apart in steps that a test can chain: the telnet layer comes off
 * first, then the bytes left can be checked against the sequences a caller's terminal knows, or
 * turned into UTF-8. The functions share no state. The check walks the bytes once and stops at the
 * first thing it does not accept, so its answer names that one only.
 */
#include "frontend/door/door_wire.h"

#include <charconv>
#include <vector>

#include "text/cp437.h"

namespace test {

std::string Telnet_Data(std::string_view wire, bool& lone, std::string* commands) {
  std::string out;
  lone = false;
  for (std::size_t i = 0; i < wire.size(); ++i) {
    if (static_cast<unsigned char>(wire[i]) != 255) {
      out += wire[i];
      continue;
    }
    // At the end of the input the missing byte counts as 0, so a final 255 falls through to the
    // last branch and is reported as lone.
    const auto next = i + 1 < wire.size() ? static_cast<unsigned char>(wire[i + 1]) : 0;
    if (next == 255) {
      out += wire[i++];
    } else if (next >= 251 && i + 2 < wire.size()) {  // WILL, WONT, DO, DONT and the option
      // Appended, not assigned, so a caller can gather the talk of several calls in one string.
      if (commands) commands->append(wire.substr(i, 3));
      i += 2;
    } else {
      out += wire[i];
      lone = true;
    }
  }
  return out;
}

std::string Cp437_To_Utf8(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80)
      out += c;
    else
      text::Append_Utf8(out, text::Cp437_Unicode[b]);
  }
  return out;
}

namespace {

bool Sgr_Ok(std::string_view params, bool cterm) {
  if (params.empty()) return true;
  for (;;) {
    const auto end = params.find(';');
    const std::string_view p = params.substr(0, end);
    // A field without a number leaves -1 here, which no accepted range holds: "1;" is refused for
    // its empty second field.
    int n = -1;
    std::from_chars(p.data(), p.data() + p.size(), n);
    const bool off = cterm && (n == 22 || n == 25);
    if (!(n == 0 || n == 1 || n == 5 || off || (n >= 30 && n <= 37) || (n >= 40 && n <= 47)))
      return false;
    if (end == std::string_view::npos) return true;
    params.remove_prefix(end + 1);
  }
}

}  // namespace

std::string Not_Ansi_Bbs(std::string_view out, bool cterm) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto b = static_cast<unsigned char>(out[i]);
    if (b != 0x1B) {
      const bool printed = cterm && b != 0 && b != '\t';  // CTerm shows them as glyphs
      if (b < 0x20 && b != '\r' && b != '\n' && b != '\b' && b != '\a' && !printed)
        return "control byte " + std::to_string(b) + " at " + std::to_string(i);
      continue;
    }
    const std::string_view rest = out.substr(i);
    if (rest.starts_with("\x1bP")) {  // a font: ESC P CTerm:Font:... ESC backslash
      const auto end = rest.find("\x1b\\");
      if (!rest.starts_with("\x1bPCTerm:Font:") || end == std::string_view::npos)
        return "device control string at " + std::to_string(i);
      // With the loop's own step this lands just past the backslash that closes the string.
      i += end + 1;
      continue;
    }
    if (rest.starts_with("\x1b\\")) {  // a string terminator with no string: nothing at all
      ++i;
      continue;
    }
    if (!rest.starts_with("\x1b[")) return "escape " + std::string(rest.substr(0, 2));
    // Parameters run up to the first byte from 0x40 to 0x7E, the final one: in ESC [ 1;31m they
    // are "1;31" and the final byte is m.
    std::size_t k = 2;
    while (k < rest.size() && !(rest[k] >= 0x40 && rest[k] <= 0x7E)) ++k;
    if (k >= rest.size()) return "unfinished sequence at " + std::to_string(i);
    const std::string_view params = rest.substr(2, k - 2);
    const char final = rest[k];
    const std::string whole(rest.substr(0, k + 1));
    bool ok = false;
    switch (final) {
      case 'H':
      case 'A':
      case 'B':
      case 'C':
      case 'D':
      case 'J':
      case 'K':
        ok = params.find_first_not_of("0123456789;") == std::string_view::npos;
        break;
      case 'm':
        ok = Sgr_Ok(params, cterm);
        break;
      case 'h':
      case 'l':
        ok = params == "?7" || params == "?25";
        break;
      case 'c':
        ok = params.empty();
        break;
      case 'n':  // where the cursor is: a question, as CSI c is
        ok = params == "6";
        break;
      case 'X':  // ECH and REP, which CTerm knows
      case 'b':
        ok = cterm && params.find_first_not_of("0123456789") == std::string_view::npos;
        break;
      default:
        break;
    }
    // The same final byte serves cursor left and the font choice; the space tells them apart.
    // "0;40 " failed the digits check above and passes here.
    if (final == 'D' && params.find(' ') != std::string_view::npos)
      ok = params.starts_with("0;") && params.ends_with(" ");  // CTerm font selection
    if (!ok) return "sequence " + whole.substr(1);
    i += k;
  }
  return "";
}

}  // namespace test
