/*
 * Draws the opening card straight into the cells of a text page. Draw_Title_Card blanks the page
 * first, because Centre writes only the cells its text covers and would leave older text around
 * it. Rows are fixed, and the line about sound appears only for a quiet start.
 */
#include "frontend/web/title_card.h"

#include <string>

#include "text/version.h"

namespace frontend::web {

namespace {

constexpr std::uint8_t White = 0x0F, Grey = 0x07, Dark_Grey = 0x08, Yellow = 0x0E;

void Centre(pc::Video& video, int row, std::string_view cp437, std::uint8_t attr) {
  // Counts bytes as cells, so the text must be code page 437. On 80 columns the 29 characters of
  // Title_Prompt start at column 25.
  const int column = (pc::Video::Columns - static_cast<int>(cp437.size())) / 2;
  for (std::size_t i = 0; i < cp437.size(); ++i)
    video.Put_Cell(column + static_cast<int>(i), row, static_cast<std::uint8_t>(cp437[i]), attr);
}

}  // namespace

void Draw_Title_Card(pc::Video& video, bool quiet) {
  for (int row = 0; row < pc::Video::Rows; ++row)
    for (int column = 0; column < pc::Video::Columns; ++column)
      video.Put_Cell(column, row, ' ', Grey);
  Centre(video, 8, "VKCAppGen " + text::Version_Cp437(), White);
  Centre(video, 10, "The VaRKuLoN KoLLeXiUM application generator", Grey);
  Centre(video, 14, Title_Prompt, Yellow);
  if (quiet) Centre(video, 16, "(without sound)", Dark_Grey);
  Centre(video, 23, "F10 saves an application as a download    Alt-Enter: full screen", Dark_Grey);
  video.Set_Cursor_Type(pc::Video::Cursor_Hidden_Bit, 0);
}

}  // namespace frontend::web
