// The title card as the page draws it itself, before the program is there to: the picture the
// raster draws, cut into its cells, each cell's pixels in no more than two colours. Cells that
// look alike are one tile, so the card is a few kilobytes of script instead of a picture file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/core/raster/text_raster.h"

namespace frontend::web {

struct CardTiles {
  int cell_width = 9;
  int cell_height = core::TextRaster::Cell_Height;
  int columns = pc::Video::Columns;
  std::vector<std::uint32_t> palette;  // 0xAARRGGBB, as the raster's pixels are
  // Each tile: its two colours (indices into the palette) and, line by line, a bit per pixel in
  // the first colour, the leftmost in the highest bit.
  struct Tile {
    std::uint8_t one = 0;
    std::uint8_t zero = 0;
    std::vector<std::uint16_t> lines;
    bool operator==(const Tile&) const = default;
  };
  std::vector<Tile> tiles;  // the first is the most common cell, which fills the rest
  // Each row of cells that holds more than the first tile: the row, its first such column, and
  // the tiles from that column up to the last such one.
  struct Row {
    int row = 0;
    int column = 0;
    std::vector<int> tiles;
  };
  std::vector<Row> rows;
};

// None when a cell has more than two colours (a cursor of its own colour over a pointer's cell).
std::optional<CardTiles> Tiles_Of(const core::TextRaster& raster);

// The picture the tiles make, as the raster's pixels.
std::vector<std::uint32_t> Pixels_Of(const CardTiles& tiles, int rows);

// The tiles as a JSON object, for the page's script: {"cell": [width, height], "palette":
// ["rrggbb", ...], "tiles": ["OZ" + the lines in hexadecimal, ...], "rows": [[row, column,
// tile, ...], ...]}, the tiles' two colours as one hexadecimal digit each.
std::string Json_Of(const CardTiles& tiles);

// A JSON string of UTF-8 text.
std::string Json_String(std::string_view utf8);

// The script that holds the title card in each of the page's looks: `const titleCards = {...}`,
// by "quiet" or "sound" and the cells' width ("quiet-9"), each card's tiles with its text
// (Screen_Text) as "text".
std::string Title_Cards_Script();

}  // namespace frontend::web
