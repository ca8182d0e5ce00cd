#include "frontend/web/browser/page_canvas.h"

#include <algorithm>
#include <string>

#include "frontend/web/browser/page_calls.h"
#include "text/cp437.h"

namespace frontend::web {

namespace {

// 0xAARRGGBB to the bytes R, G, B, A that a canvas takes.
std::uint32_t Canvas_Order(std::uint32_t argb) {
  return (argb & 0xFF00FF00) | ((argb >> 16) & 0xFF) | ((argb & 0xFF) << 16);
}

}  // namespace

void PageCanvas::Show(const pc::Video& video, const pc::CharGenerator& chars,
                      const core::Overlay& overlay) {
  if (!raster_.Draw(video, chars, overlay) && shown_) return;
  const std::vector<std::uint32_t>& pixels = raster_.Pixels();
  const std::size_t band =
      static_cast<std::size_t>(raster_.Width()) * core::TextRaster::Cell_Height;
  if (drawn_.size() != pixels.size()) {
    drawn_.assign(pixels.size(), 0);
    rgba_.assign(pixels.size(), 0);
    shown_ = false;
  }
  // The first and the last row of cells with a pixel changed; all of them the first time.
  int first = -1, last = -1;
  for (int row = 0; row < pc::Video::Rows; ++row) {
    const std::size_t from = row * band;
    if (shown_ &&
        std::equal(pixels.begin() + from, pixels.begin() + from + band, drawn_.begin() + from))
      continue;
    for (std::size_t i = from; i < from + band; ++i) {
      drawn_[i] = pixels[i];
      rgba_[i] = Canvas_Order(pixels[i]);
    }
    if (first < 0) first = row;
    last = row;
  }
  shown_ = true;
  if (first >= 0)
    page::Show(rgba_.data(), raster_.Width(), raster_.Height(),
               first * core::TextRaster::Cell_Height,
               (last - first + 1) * core::TextRaster::Cell_Height);
  if (video.Generation() == text_generation_) return;
  text_generation_ = video.Generation();
  std::string text;
  for (int row = 0; row < pc::Video::Rows; ++row) {
    std::string line;
    for (int column = 0; column < pc::Video::Columns; ++column)
      line += static_cast<char>(video.Char_At(column, row));
    text += text::Cp437_To_Utf8(line) + "\n";
  }
  page::Show_Text(text);
}

}  // namespace frontend::web
