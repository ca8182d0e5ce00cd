/*
 * Turns text-mode cells into terminal bytes: the glyph for a character code, and the SGR sequence
 * that takes the terminal from one attribute to the next. Glyph_Bytes looks up one of three tables
 * built at start-up. Append_Sgr compares the wanted attribute with the pen, appends only what
 * differs and returns the new pen, which has to be passed to the next call; Unknown_Pen makes it
 * set everything from a reset.
 */
#include "frontend/core/ansi/cell_encoding.h"

#include "text/cp437.h"

namespace frontend::core {

namespace {

struct GlyphTable {
  std::array<std::array<char, 4>, 256> bytes{};
  std::array<std::uint8_t, 256> length{};

  // The view points into the table, so it is valid only as long as the table lives; the three
  // tables below last for the whole program.
  std::string_view At(std::uint8_t ch) const { return {bytes[ch].data(), length[ch]}; }
};

GlyphTable Make_Utf8() {
  GlyphTable t;
  for (int c = 0; c < 256; ++c) {
    std::string s;
    text::Append_Utf8(s, c == 0 ? U' ' : text::Cp437_Unicode[c]);
    for (std::size_t i = 0; i < s.size(); ++i) t.bytes[c][i] = s[i];
    t.length[c] = static_cast<std::uint8_t>(s.size());
  }
  return t;
}

GlyphTable Make_Cp437() {
  // Printable CP437 look-alikes for the codes a terminal would take as control characters.
  constexpr std::string_view Controls = " oo****\xF9\xDBo\xDBoodd*><|!PS\xDC|^v><\xC0-^v";  // 0..31
  GlyphTable t;
  for (int c = 0; c < 256; ++c) {
    t.bytes[c][0] = c < 32 ? Controls[c] : c == 127 ? '^' : static_cast<char>(c);
    t.length[c] = 1;
  }
  return t;
}

GlyphTable Make_Cp437_Cterm() {
  GlyphTable t = Make_Cp437();
  // Bell, backspace, tab, line feed, carriage return and escape keep their look-alikes, since a
  // terminal would act on them; code 0 stays a space.
  for (int c = 1; c < 32; ++c)
    if (c != 7 && c != 8 && c != 9 && c != 10 && c != 13 && c != 27)
      t.bytes[c][0] = static_cast<char>(c);
  t.bytes[127][0] = 127;
  return t;
}

const GlyphTable Utf8_Glyphs = Make_Utf8();
const GlyphTable Cp437_Glyphs = Make_Cp437();
const GlyphTable Cp437_Cterm_Glyphs = Make_Cp437_Cterm();

// BIOS colour numbers have blue in bit 0 and red in bit 2; ANSI ones the other way round.
int Ansi(int bios) {
  // Blue 1 becomes 4, brown 6 becomes 3, and green in bit 1 stays where it is.
  return ((bios & 1) << 2) | (bios & 2) | ((bios & 4) >> 2);
}

void Append_Number(std::string& out, int n) {
  out += std::to_string(n);
}

void Append_Rgb(std::string& out, int base, int colour) {
  // The palette entry is packed as 0xRRGGBB: 0xAA5500 with base 38 would give "38;2;170;85;0".
  const std::uint32_t rgb = Vga_Palette[colour];
  out += std::to_string(base);
  out += ";2;";
  Append_Number(out, static_cast<int>(rgb >> 16));
  out += ';';
  Append_Number(out, static_cast<int>((rgb >> 8) & 0xFF));
  out += ';';
  Append_Number(out, static_cast<int>(rgb & 0xFF));
}

void Append_Indexed(std::string& out, int base, int colour) {
  out += std::to_string(base);
  out += ";5;";
  Append_Number(out, Vga_Indexed[static_cast<std::size_t>(colour)]);
}

void Append_Foreground(std::string& out, int fore, Colours colours) {
  if (colours == Colours::TrueColour) return Append_Rgb(out, 38, fore);
  if (colours == Colours::Indexed256) return Append_Indexed(out, 38, fore);
  // Red 4 gives 31, and its bright form 12 gives 91.
  Append_Number(out, fore >= 8 ? 90 + Ansi(fore - 8) : 30 + Ansi(fore));
}

void Append_Background(std::string& out, int back, Colours colours) {
  if (colours == Colours::TrueColour) return Append_Rgb(out, 48, back);
  if (colours == Colours::Indexed256) return Append_Indexed(out, 48, back);
  // A background is 0 to 7, because bit 7 of the attribute is blink, so there is no bright case.
  Append_Number(out, 40 + Ansi(back));
}

// The ANSI-BBS pen: bold is the bright half of the foreground, and bold and blink are switched
// off only by a reset, since ANSI.SYS and the terminals modelled on it know no SGR 22 or 25
// (unless `can_unset`: the terminal knows them).
int Append_Bold_Sgr(std::string& out, int pen, std::uint8_t attr, bool blank, bool can_unset) {
  const int fore = attr & 0x0F, back = (attr >> 4) & 0x07;
  const bool blink = (attr & 0x80) != 0;
  // Sets every part again after the 0, so the returned pen is the attribute itself, whatever the
  // terminal had before.
  const auto reset = [&] {
    out += "\x1b[0;";
    if (fore >= 8) out += "1;";
    Append_Number(out, 30 + Ansi(fore & 7));
    out += ';';
    Append_Number(out, 40 + Ansi(back));
    out += blink ? ";5m" : "m";
    return static_cast<int>(attr);
  };
  if (pen == Unknown_Pen) return reset();
  const int pen_fore = pen & 0x0F, pen_back = (pen >> 4) & 0x07;
  const bool pen_blink = (pen & 0x80) != 0;
  const int want_fore = blank ? pen_fore : fore;  // a blank shows no foreground
  // Going from pen 0x0F to 0x07 must lose bold, so it writes "0;37;40". A blank cell there keeps
  // foreground 15 and needs no output.
  if (!can_unset && ((pen_fore >= 8 && want_fore < 8) || (pen_blink && !blink))) return reset();
  std::string codes;
  const auto add = [&](int code) {
    if (!codes.empty()) codes += ';';
    codes += std::to_string(code);
  };
  if (want_fore >= 8 && pen_fore < 8) add(1);
  if (want_fore < 8 && pen_fore >= 8) add(22);
  if (!blink && pen_blink) add(25);
  // From pen 0x07 to 0x1E the codes are 1, 33 and 44: bold, the low three bits of 14, and
  // background 1.
  if ((want_fore & 7) != (pen_fore & 7)) add(30 + Ansi(want_fore & 7));
  if (back != pen_back) add(40 + Ansi(back));
  if (blink && !pen_blink) add(5);
  // An empty list must not be written, as "\x1b[m" is itself a reset.
  if (codes.empty()) return pen;
  out += "\x1b[" + codes + "m";
  return want_fore | back << 4 | (blink ? 0x80 : 0);
}

}  // namespace

std::string_view Glyph_Bytes(std::uint8_t ch, Charset charset) {
  switch (charset) {
    case Charset::Utf8:
      return Utf8_Glyphs.At(ch);
    case Charset::Cp437:
      return Cp437_Glyphs.At(ch);
    case Charset::Cp437Cterm:
      break;
  }
  return Cp437_Cterm_Glyphs.At(ch);
}

int Append_Sgr(std::string& out, int pen, std::uint8_t attr, bool blank, Colours colours) {
  if (colours == Colours::EightBold || colours == Colours::EightBoldCterm)
    return Append_Bold_Sgr(out, pen, attr, blank, colours == Colours::EightBoldCterm);
  const int fore = attr & 0x0F, back = (attr >> 4) & 0x07;
  const bool blink = (attr & 0x80) != 0;
  if (pen == Unknown_Pen) {
    out += "\x1b[0;";
    Append_Foreground(out, fore, colours);
    out += ';';
    Append_Background(out, back, colours);
    out += blink ? ";5m" : "m";
    return attr;
  }
  const int pen_fore = pen & 0x0F, pen_back = (pen >> 4) & 0x07;
  const bool pen_blink = (pen & 0x80) != 0;
  // A blank cell leaves the foreground alone, which saves bytes along runs of spaces.
  const bool set_fore = !blank && fore != pen_fore;
  const bool set_back = back != pen_back;
  const bool set_blink = blink != pen_blink;
  if (!set_fore && !set_back && !set_blink) return pen;
  out += "\x1b[";
  bool first = true;
  const auto separate = [&] {
    if (!first) out += ';';
    first = false;
  };
  if (set_fore) {
    separate();
    Append_Foreground(out, fore, colours);
  }
  if (set_back) {
    separate();
    Append_Background(out, back, colours);
  }
  if (set_blink) {
    separate();
    out += blink ? "5" : "25";
  }
  out += 'm';
  // Returns what the terminal now has, not what was asked for: a blank 0x1E after pen 0x07 changes
  // only the background and returns 0x17. Returning 0x1E would make the next visible cell in
  // colour 14 skip its foreground code.
  return (set_fore ? fore : pen_fore) | back << 4 | (blink ? 0x80 : 0);
}

}  // namespace frontend::core
