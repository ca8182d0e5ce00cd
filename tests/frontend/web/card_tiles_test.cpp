#include "frontend/web/card_tiles.h"

#include <gtest/gtest.h>

#include "frontend/web/title_card.h"
#include "pc/char_generator.h"

namespace {

using frontend::core::TextRaster;
using frontend::web::Pixels_Of;
using frontend::web::Tiles_Of;

// The page draws the card from its tiles before the program draws its own: the two must be the
// same pixels, in every look of the card.
TEST(CardTiles, MakeTheRastersPictureOfTheTitleCard) {
  const pc::CharGenerator chars;
  for (const bool quiet : {false, true}) {
    for (const bool nine : {true, false}) {
      pc::Video video;
      frontend::web::Draw_Title_Card(video, quiet);
      TextRaster raster(nine);
      raster.Draw(video, chars, {});
      const auto tiles = Tiles_Of(raster);
      ASSERT_TRUE(tiles) << quiet << nine;
      EXPECT_EQ(tiles->cell_width, nine ? 9 : 8);
      EXPECT_EQ(Pixels_Of(*tiles, pc::Video::Rows), raster.Pixels()) << quiet << nine;
      // The blank cell is the first tile, and only rows with words in them are listed.
      EXPECT_EQ(tiles->tiles[0].lines, std::vector<std::uint16_t>(16, 0));
      EXPECT_EQ(tiles->rows.size(), quiet ? 5u : 4u);
    }
  }
}

TEST(CardTiles, NoneForACellOfThreeColours) {
  // The cursor keeps the cell's own colour where the pointer turns the cell's colours round.
  pc::Video video;
  video.Put_Cell(3, 2, 'A', 0x1E);
  video.Set_Cursor_Position(3, 2);
  video.Set_Cursor_Type(6, 7);
  frontend::core::Overlay overlay;
  overlay.pointer_column = 3;
  overlay.pointer_row = 2;
  TextRaster raster(true);
  raster.Draw(video, pc::CharGenerator{}, overlay);
  EXPECT_FALSE(Tiles_Of(raster));
  overlay.pointer_column.reset();
  raster.Draw(video, pc::CharGenerator{}, overlay);
  EXPECT_TRUE(Tiles_Of(raster));
}

TEST(CardTiles, TextAsAJsonString) {
  EXPECT_EQ(frontend::web::Json_String("a \"b\" c\\d\n\u2591"),
            "\"a \\\"b\\\" c\\\\d\\u000a\u2591\"");
}

}  // namespace
