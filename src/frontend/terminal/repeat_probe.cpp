#include "frontend/terminal/repeat_probe.h"

#include "frontend/core/ansi/cell_encoding.h"

namespace frontend::terminal {

namespace {

constexpr std::uint8_t Middle_Dot = 250;  // not ASCII in either character set

// The length of a cursor position report CSI row ; column R at the start of `s`: 0 when it is
// not one, -1 when it may still become one.
int Report_Length(std::string_view s, int& column) {
  std::size_t i = 0;
  const auto expect = [&](char c) {
    if (i == s.size()) return -1;
    return s[i++] == c ? 1 : 0;
  };
  for (char c : {'\x1b', '['})
    if (const int r = expect(c); r <= 0) return r;
  for (int number = 0; number < 2; ++number) {
    int value = 0, digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && digits < 5) {
      value = value * 10 + (s[i++] - '0');
      ++digits;
    }
    if (i == s.size()) return -1;
    if (digits == 0) return 0;
    if (const int r = expect(number == 0 ? ';' : 'R'); r <= 0) return r;
    column = value;
  }
  return static_cast<int>(i);
}

}  // namespace

std::string RepeatProbe::Query() const {
  std::string q = "\x1b[H";
  q += 'x';
  q += "\x1b[b\x1b[6n";
  q += core::Glyph_Bytes(Middle_Dot, charset_);
  q += "\x1b[b\x1b[6n";
  return q;
}

bool RepeatProbe::Take(std::string_view bytes) {
  pending_ += bytes;
  std::string_view s = pending_;
  while (!s.empty() && !Done()) {
    int column = 0;
    const int length = s[0] == '\x1b' ? Report_Length(s, column) : 0;
    if (length < 0) break;  // wait for the rest
    if (length == 0) {
      other_ += s[0];
      s.remove_prefix(1);
      continue;
    }
    columns_[answers_++] = column;
    s.remove_prefix(static_cast<std::size_t>(length));
  }
  if (Done()) {
    other_ += s;
    s = {};
  }
  pending_ = std::string(s);
  return Done();
}

core::Repeat RepeatProbe::Result() const {
  if (!Done()) return core::Repeat::None;
  // From column 1: 'x' and its repetition leave the cursor in column 3, the dot and its
  // repetition two further on.
  const bool ascii = columns_[0] == 3;
  const bool any = ascii && columns_[1] == 5;
  return any ? core::Repeat::Any : ascii ? core::Repeat::Ascii : core::Repeat::None;
}

}  // namespace frontend::terminal
