#include "frontend/web/browser/page_canvas.h"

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
  const bool changed = raster_.Draw(video, chars, overlay);
  if (!changed && !dirty_) return;
  dirty_ = false;
  const std::vector<std::uint32_t>& pixels = raster_.Pixels();
  rgba_.resize(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) rgba_[i] = Canvas_Order(pixels[i]);
  int out_w = 0, out_h = 0;
  page::Output_Size(out_w, out_h);
  picture_ = core::Fit_Picture(out_w, out_h);
  const core::Prescale by = core::Prescale_For(picture_, raster_.Width(), raster_.Height());
  page::Show(rgba_.data(), raster_.Width(), raster_.Height(), by.x, by.y, picture_.x, picture_.y,
             picture_.w, picture_.h);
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
