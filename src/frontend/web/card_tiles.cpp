/*
 * Packs the picture of a text screen into numbered two-colour tiles and writes it as JSON inside a
 * script. Tiles_Of cuts a raster into cells, stores each distinct cell once and keeps, for each
 * row, only the stretch that differs from tile 0; Pixels_Of turns that back into pixels.
 * Title_Cards_Script sends the title card through Tiles_Of and Json_Of for each mix of sound and
 * dot width, and adds the screen's text.
 */
#include "frontend/web/card_tiles.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "frontend/web/screen_words.h"
#include "frontend/web/title_card.h"
#include "pc/char_generator.h"

namespace frontend::web {

namespace {

// Fills from the last digit back, so short values get leading zeros and digits that do not fit are
// dropped: Hex(0x1F, 4) gives "001f", Hex(0x123, 2) gives "23".
std::string Hex(unsigned value, int digits) {
  std::string out(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4)
    out[static_cast<std::size_t>(i)] = "0123456789abcdef"[value & 0xF];
  return out;
}

}  // namespace

std::optional<CardTiles> Tiles_Of(const core::TextRaster& raster) {
  CardTiles out;
  out.cell_width = raster.Cell_Width();
  const std::vector<std::uint32_t>& pixels = raster.Pixels();
  const int width = raster.Width();
  // Gives a colour's place in the palette, adding it when first met. Json_Of writes a place as one
  // hex digit, which holds 0 to 15.
  auto colour_index = [&](std::uint32_t argb) {
    const auto at = std::find(out.palette.begin(), out.palette.end(), argb);
    if (at != out.palette.end()) return static_cast<std::uint8_t>(at - out.palette.begin());
    out.palette.push_back(argb);
    return static_cast<std::uint8_t>(out.palette.size() - 1);
  };
  // Every cell's tile, and how often each tile shows.
  std::vector<CardTiles::Tile> seen;
  std::vector<int> counts;
  std::vector<int> cell_tiles;
  for (int row = 0; row < pc::Video::Rows; ++row) {
    for (int column = 0; column < out.columns; ++column) {
      std::vector<std::uint32_t> colours;
      CardTiles::Tile tile;
      for (int line = 0; line < out.cell_height; ++line) {
        std::uint16_t bits = 0;
        for (int x = 0; x < out.cell_width; ++x) {
          const std::uint32_t argb = pixels[static_cast<std::size_t>(
              (row * out.cell_height + line) * width + column * out.cell_width + x)];
          if (std::find(colours.begin(), colours.end(), argb) == colours.end()) {
            // A tile has one bit for each pixel, so a cell with a third colour cannot be packed
            // and the whole picture is given up.
            if (colours.size() == 2) return std::nullopt;
            colours.push_back(argb);
          }
          // The leftmost pixel ends up in the highest used bit: bit 8 in a cell nine wide.
          // Pixels_Of relies on this order.
          bits = static_cast<std::uint16_t>(bits << 1 | (argb == colours[0] ? 0 : 1));
        }
        tile.lines.push_back(bits);
      }
      // The first colour met is the 0 bits'; a cell of one colour has it for both.
      tile.zero = colour_index(colours[0]);
      tile.one = colours.size() == 2 ? colour_index(colours[1]) : tile.zero;
      const auto id =
          static_cast<std::size_t>(std::find(seen.begin(), seen.end(), tile) - seen.begin());
      // A tile not found has the id seen.size(), which is the place it is then pushed to, so seen
      // and counts stay in step.
      if (id == seen.size()) {
        seen.push_back(tile);
        counts.push_back(0);
      }
      ++counts[id];
      cell_tiles.push_back(static_cast<int>(id));
    }
  }
  // The most common tile first, the others in the order they were met.
  const auto common =
      static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
  std::vector<int> order{common};
  for (int id = 0; id < static_cast<int>(seen.size()); ++id)
    if (id != common) order.push_back(id);
  // order maps new numbers to old ones, renumbered the other way. With counts 3, 1, 9 the order is
  // 2, 0, 1 and renumbered becomes 1, 2, 0.
  std::vector<int> renumbered(seen.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    renumbered[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
    out.tiles.push_back(seen[static_cast<std::size_t>(order[i])]);
  }
  for (int row = 0; row < pc::Video::Rows; ++row) {
    const auto from = cell_tiles.begin() + row * out.columns;
    std::vector<int> tiles;
    for (auto it = from; it != from + out.columns; ++it)
      tiles.push_back(renumbered[static_cast<std::size_t>(*it)]);
    const auto first = std::find_if(tiles.begin(), tiles.end(), [](int t) { return t != 0; });
    // A row of nothing but tile 0 is left out, as Pixels_Of fills the picture with that tile
    // first.
    if (first == tiles.end()) continue;
    // base() of the reverse iterator is one past the last tile that is not 0. A row 0 0 5 0 7 0 is
    // kept as column 2 with 5 0 7; a 0 between the ends stays.
    const auto last =
        std::find_if(tiles.rbegin(), tiles.rend(), [](int t) { return t != 0; }).base();
    out.rows.push_back({row, static_cast<int>(first - tiles.begin()), {first, last}});
  }
  return out;
}

// Needs at least one tile, and rows greater than every row number in tiles.rows, since draw does
// not check its bounds.
std::vector<std::uint32_t> Pixels_Of(const CardTiles& tiles, int rows) {
  const int width = tiles.columns * tiles.cell_width;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * rows * tiles.cell_height));
  auto draw = [&](int row, int column, const CardTiles::Tile& tile) {
    for (int line = 0; line < tiles.cell_height; ++line) {
      const std::uint16_t bits = tile.lines[static_cast<std::size_t>(line)];
      for (int x = 0; x < tiles.cell_width; ++x) {
        const bool one = bits >> (tiles.cell_width - 1 - x) & 1;
        pixels[static_cast<std::size_t>((row * tiles.cell_height + line) * width +
                                        column * tiles.cell_width + x)] =
            tiles.palette[one ? tile.one : tile.zero];
      }
    }
  };
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < tiles.columns; ++column) draw(row, column, tiles.tiles[0]);
  for (const CardTiles::Row& r : tiles.rows)
    for (std::size_t i = 0; i < r.tiles.size(); ++i)
      draw(r.row, r.column + static_cast<int>(i),
           tiles.tiles[static_cast<std::size_t>(r.tiles[i])]);
  return pixels;
}

std::string Json_Of(const CardTiles& tiles) {
  std::string json = "{\"cell\":[" + std::to_string(tiles.cell_width) + "," +
                     std::to_string(tiles.cell_height) + "],\"palette\":[";
  // The mask drops the top byte, so a colour is written as six digits of red, green and blue.
  for (std::size_t i = 0; i < tiles.palette.size(); ++i)
    json += (i ? ",\"" : "\"") + Hex(tiles.palette[i] & 0xFFFFFF, 6) + "\"";
  json += "],\"tiles\":[";
  // Rounded up to whole hex digits: 2 for a cell eight wide, 3 for one nine wide.
  const int digits = (tiles.cell_width + 3) / 4;
  for (std::size_t i = 0; i < tiles.tiles.size(); ++i) {
    const CardTiles::Tile& tile = tiles.tiles[i];
    // The colour of the 1 bits comes before that of the 0 bits, one digit each, and the lines
    // follow without separators, so a reader must cut the string by these widths.
    json += (i ? ",\"" : "\"") + Hex(tile.one, 1) + Hex(tile.zero, 1);
    for (const std::uint16_t bits : tile.lines) json += Hex(bits, digits);
    json += "\"";
  }
  json += "],\"rows\":[";
  for (std::size_t i = 0; i < tiles.rows.size(); ++i) {
    const CardTiles::Row& row = tiles.rows[i];
    json += (i ? ",[" : "[") + std::to_string(row.row) + "," + std::to_string(row.column);
    for (const int t : row.tiles) json += "," + std::to_string(t);
    json += "]";
  }
  return json + "]}";
}

// Bytes from 0x80 up pass through, which keeps UTF-8 whole; the cast to unsigned stops them from
// counting as control characters where char is signed.
std::string Json_String(std::string_view utf8) {
  std::string json = "\"";
  for (const char c : utf8) {
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      json += "\\u00" + Hex(static_cast<unsigned char>(c), 2);
    } else {
      json += c;
    }
  }
  return json + "\"";
}

std::string Title_Cards_Script() {
  std::string script = "const titleCards = {";
  const pc::CharGenerator chars;
  bool first = true;
  for (const bool quiet : {false, true}) {
    for (const bool nine : {true, false}) {
      pc::Video video;
      Draw_Title_Card(video, quiet);
      core::TextRaster raster(nine);
      raster.Draw(video, chars, {});
      const std::optional<CardTiles> tiles = Tiles_Of(raster);
      if (!tiles) continue;
      std::string json = Json_Of(*tiles);
      // Puts the text in as a last member, just before the closing brace that Json_Of ends with.
      json.insert(json.size() - 1, ",\"text\":" + Json_String(Screen_Text(video)));
      script += std::string(first ? "" : ",") + "\n\"" + (quiet ? "quiet-" : "sound-") +
                (nine ? "9" : "8") + "\":" + json;
      // Cleared only after a card is written, so a skipped one leaves no stray comma.
      first = false;
    }
  }
  return script + "};\n";
}

}  // namespace frontend::web
