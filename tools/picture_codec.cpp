/*
 * Converts a full-screen page between its bytes, an editable text form and C++ source. To_Source
 * writes three layers, glyphs, foreground and background, and From_Source reads them in that same
 * order with one running line index, stopping at the first error. From_Bin takes raw page bytes,
 * with or without an editor's metadata behind them. Both readers return either a page or an error
 * text, and To_Cpp prints finished pages as array definitions.
 */
#include "picture_codec.h"

#include <cstdio>

#include "text/cp437.h"

namespace pictures {

namespace {

// Each line must start with '#', as From_Source skips only such lines and empty ones ahead of the
// first header.
constexpr std::string_view Legend =
    "# A full-screen picture: 80x25 cells of code page 437, three layers of 25 lines.\n"
    "# [glyphs] one character per cell; \xC2\xA4 is code 255, \xE2\x90\x80 is code 0, a short "
    "line ends in code 32.\n"
    "# [foreground] and [background] one hex digit per cell; attribute = background*16 + "
    "foreground.\n";

constexpr std::string_view Glyphs_Header = "[glyphs]";
constexpr std::string_view Fore_Header = "[foreground]";
constexpr std::string_view Back_Header = "[background]";

constexpr char Hex_Digits[] = "0123456789abcdef";

// Offset of a cell's character byte; its attribute is the byte after. Cell(79, 24) is (24 * 80 +
// 79) * 2 = 3998.
std::size_t Cell(int x, int y) {
  return static_cast<std::size_t>((y * Columns + x) * 2);
}

std::string Line_Error(std::size_t line, std::string_view what) {
  return "line " + std::to_string(line) + ": " + std::string(what);
}

// To_Source writes small letters only; capitals are taken too, for sources edited by hand.
std::optional<std::uint8_t> Hex_Value(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  return std::nullopt;
}

std::optional<std::uint8_t> Glyph_Code(char32_t c) {
  // Neither mark is itself a glyph of code page 437, so using them takes no character away.
  if (c == Code_255_Mark) return 255;
  if (c == Code_0_Mark) return 0;
  if (c == 0xFFFD) return std::nullopt;  // also what a malformed sequence decodes to
  return text::To_Cp437(c);
}

// Splits at LF, dropping a CR before it; a final line end does not start another line.
std::vector<std::string_view> Split_Lines(std::string_view text) {
  // The views point into `text`, which must outlive them. Empty lines are kept, since rows are
  // found by counting.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

std::string To_Source(const Page& page) {
  std::string out(Legend);
  out += Glyphs_Header;
  out += '\n';
  for (int y = 0; y < Rows; ++y) {
    // Only code 32 is dropped at the end of a row, because that is what From_Source fills short
    // rows with; codes 0 and 255 stay and are written as marks.
    int used = Columns;
    while (used > 0 && page[Cell(used - 1, y)] == ' ') --used;
    for (int x = 0; x < used; ++x) {
      std::uint8_t code = page[Cell(x, y)];
      char32_t glyph = code == 255 ? Code_255_Mark
                       : code == 0 ? Code_0_Mark
                                   : text::Cp437_Unicode[code];
      text::Append_Utf8(out, glyph);
    }
    out += '\n';
  }
  for (auto [header, shift] : {std::pair{Fore_Header, 0}, std::pair{Back_Header, 4}}) {
    out += header;
    out += '\n';
    for (int y = 0; y < Rows; ++y) {
      // Attribute 0x1e gives 'e' with shift 0 in the foreground layer and '1' with shift 4 in the
      // background layer.
      for (int x = 0; x < Columns; ++x) out += Hex_Digits[(page[Cell(x, y) + 1] >> shift) & 0x0F];
      out += '\n';
    }
  }
  return out;
}

ReadResult From_Source(std::string_view source) {
  // A byte order mark left in place would keep the first line from matching a comment or header.
  if (source.starts_with("\xEF\xBB\xBF")) source.remove_prefix(3);
  const std::vector<std::string_view> lines = Split_Lines(source);
  // Must start zeroed, as the colour layers are OR-ed into the attribute bytes.
  Page page{};
  std::size_t at = 0;  // index of the next line to read

  while (at < lines.size() && (lines[at].empty() || lines[at].front() == '#')) ++at;

  // Each layer: its header, then exactly one line per row.
  auto layer = [&](std::string_view header) -> std::optional<std::string> {
    // An empty result means success: `at` is then on the layer's first row and enough lines
    // follow, so the row loops can index without checking.
    if (at >= lines.size() || lines[at] != header) {
      return Line_Error(at + 1, "expected \"" + std::string(header) + "\"");
    }
    ++at;
    if (lines.size() - at < static_cast<std::size_t>(Rows)) {
      return Line_Error(lines.size() + 1, "the layer " + std::string(header) + " needs " +
                                              std::to_string(Rows) + " lines");
    }
    return std::nullopt;
  };

  if (auto error = layer(Glyphs_Header)) return {std::nullopt, *error};
  for (int y = 0; y < Rows; ++y, ++at) {
    std::string_view line = lines[at];
    std::size_t i = 0;
    int x = 0;
    while (i < line.size()) {
      // Checked before the store, so the 81st character is refused instead of landing in the next
      // row.
      if (x == Columns) return {std::nullopt, Line_Error(at + 1, "more than 80 cells")};
      // Decode_Utf8 moves `i` past what it read, which is what brings this loop to its end.
      std::optional<std::uint8_t> code = Glyph_Code(text::Decode_Utf8(line, i));
      if (!code) {
        return {std::nullopt, Line_Error(at + 1, "cell " + std::to_string(x + 1) +
                                                     " is not a code page 437 character")};
      }
      page[Cell(x++, y)] = *code;
    }
    for (; x < Columns; ++x) page[Cell(x, y)] = ' ';
  }

  for (auto [header, shift] : {std::pair{Fore_Header, 0}, std::pair{Back_Header, 4}}) {
    if (auto error = layer(header)) return {std::nullopt, *error};
    for (int y = 0; y < Rows; ++y, ++at) {
      std::string_view line = lines[at];
      // Counting bytes is enough, as a hex digit is one byte. Unlike glyph rows, colour rows are
      // never padded.
      if (line.size() != static_cast<std::size_t>(Columns)) {
        return {std::nullopt, Line_Error(at + 1, "needs 80 hex digits")};
      }
      for (int x = 0; x < Columns; ++x) {
        std::optional<std::uint8_t> digit = Hex_Value(line[x]);
        if (!digit) {
          return {std::nullopt,
                  Line_Error(at + 1, "cell " + std::to_string(x + 1) + " is not a hex digit")};
        }
        // The first pass sets the low half and the second the high half: 'e' and then '1' make
        // 0x1e.
        page[Cell(x, y) + 1] |= static_cast<std::uint8_t>(*digit << shift);
      }
    }
  }

  // Empty lines at the end are accepted; anything else, even a '#' line, is an error.
  for (; at < lines.size(); ++at) {
    if (!lines[at].empty()) return {std::nullopt, Line_Error(at + 1, "text after the layers")};
  }
  return {page, {}};
}

ReadResult From_Bin(std::string_view bytes) {
  // A metadata record is 128 bytes at the very end, optionally preceded by comment lines of 64
  // bytes under a 5-byte "COMNT" id, and the whole tail by the end-of-file mark 1Ah.
  constexpr std::size_t Record = 128;
  // The size is tested first so that the substr start cannot wrap below zero.
  if (bytes.size() >= Page_Bytes + Record && bytes.substr(bytes.size() - Record, 7) == "SAUCE00") {
    // The count is one unsigned byte; through a signed char, 200 would become -56 and then a huge
    // size.
    std::size_t comments = static_cast<unsigned char>(bytes[bytes.size() - Record + 104]);
    // Two comment lines make a tail of 128 + 5 + 128 = 261 bytes.
    std::size_t tail = Record + (comments ? 5 + 64 * comments : 0);
    // A count too large for the file would cut into the page; nothing is removed then, and the
    // size check below refuses the file.
    if (bytes.size() >= Page_Bytes + tail) {
      bytes.remove_suffix(tail);
      // Only a byte beyond the page is dropped, so a page that itself ends in 1Ah stays whole.
      if (bytes.size() > Page_Bytes && bytes.back() == '\x1A') bytes.remove_suffix(1);
    }
  }
  if (bytes.size() != Page_Bytes) {
    return {std::nullopt, "a picture is " + std::to_string(Page_Bytes) + " bytes, not " +
                              std::to_string(bytes.size())};
  }
  Page page{};
  for (std::size_t i = 0; i < Page_Bytes; ++i) page[i] = static_cast<std::uint8_t>(bytes[i]);
  return {page, {}};
}

std::string To_Cpp(const std::vector<NamedPage>& pages, std::string_view header,
                   std::string_view namespace_name) {
  std::string out =
      "// Made at build time from the picture sources; edit those, not this file.\n"
      "#include \"";
  out += header;
  out += "\"\n\nnamespace ";
  out += namespace_name;
  out += " {\n";
  for (const NamedPage& named : pages) {
    out += "\nconst screen::ScreenImage ";
    // Names are written as they stand, so they must be valid C++ identifiers, unique within the
    // output.
    out += named.name;
    out += " = {";
    for (std::size_t i = 0; i < Page_Bytes; ++i) {
      out += i % 16 == 0 ? "\n    " : " ";
      // "0x1e," takes five characters and the closing zero, so eight are enough for any byte.
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02x,", named.page[i]);
      out += byte;
    }
    out += "\n};\n";
  }
  out += "\n}  // namespace ";
  out += namespace_name;
  out += "\n";
  return out;
}

}  // namespace pictures
