/*
 * Turns the raster's changed rows of cells into canvas pixels and hands the page the band that
 * holds them, and passes on the screen's text when the video's generation has moved.
 */
#include "frontend/web/browser/page_canvas.h"

#include <string>

#include "frontend/web/browser/page_calls.h"
#include "frontend/web/screen_words.h"

namespace frontend::web {

namespace {

// 0xAARRGGBB to the bytes R, G, B, A that a canvas takes.
std::uint32_t Canvas_Order(std::uint32_t argb) {
  // Alpha and green stay, red and blue change places: 0xFF112233 becomes 0xFF332211, which
  // little-endian memory holds as 11 22 33 FF.
  return (argb & 0xFF00FF00) | ((argb >> 16) & 0xFF) | ((argb & 0xFF) << 16);
}

}  // namespace

void PageCanvas::Show(const pc::Video& video, const pc::CharGenerator& chars,
                      const core::Overlay& overlay) {
  if (!raster_.Draw(video, chars, overlay)) return;
  const std::vector<std::uint32_t>& pixels = raster_.Pixels();
  const std::size_t band =
      static_cast<std::size_t>(raster_.Width()) * core::TextRaster::Cell_Height;
  rgba_.resize(pixels.size());
  // The first and the last row of cells the raster drew again.
  int first = -1, last = -1;
  const std::uint32_t changed = raster_.Changed_Rows();
  for (int row = 0; row < pc::Video::Rows; ++row) {
    if (!(changed & (1u << row))) continue;
    for (std::size_t i = row * band; i < (row + 1) * band; ++i) rgba_[i] = Canvas_Order(pixels[i]);
    if (first < 0) first = row;
    last = row;
  }
  // One band covers the first to the last changed row: with rows 3 and 7 changed, five rows go
  // out, those between still holding their earlier pixels.
  if (first >= 0)
    page::Show(rgba_.data(), raster_.Width(), raster_.Height(),
               first * core::TextRaster::Cell_Height,
               (last - first + 1) * core::TextRaster::Cell_Height);
}

void PageCanvas::Show_Text(const pc::Video& video) {
  if (video.Generation() == text_generation_) return;
  text_generation_ = video.Generation();
  page::Show_Text(Screen_Text(video));
}

}  // namespace frontend::web
