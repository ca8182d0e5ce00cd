/*
 * Draws the title card with and without quiet into a fresh screen, then checks its words, place
 * and colours cell by cell.
 */
#include "frontend/web/title_card.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each cell gives one char, so a position found in the string is a screen column.
std::string Row_Text(const pc::Video& video, int row) {
  std::string text;
  for (int column = 0; column < pc::Video::Columns; ++column)
    text += static_cast<char>(video.Char_At(column, row));
  return text;
}

TEST(TitleCard, SaysHowToStartInThePcsTextMode) {
  for (const bool quiet : {false, true}) {
    pc::Video video;
    frontend::web::Draw_Title_Card(video, quiet);
    const std::string prompt = Row_Text(video, 14);
    const auto at = prompt.find(frontend::web::Title_Prompt);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(at, (80 - frontend::web::Title_Prompt.size()) / 2);
    EXPECT_EQ(video.Attr_At(static_cast<int>(at), 14), 0x0E);
    EXPECT_NE(Row_Text(video, 8).find("VKCAppGen "), std::string::npos);
    // Checks both ways: the words must show when quiet and be absent otherwise.
    EXPECT_EQ(Row_Text(video, 16).find("(without sound)") != std::string::npos, quiet);
    EXPECT_FALSE(video.Cursor_Visible());
  }
}

}  // namespace
