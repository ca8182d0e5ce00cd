#include "frontend/web/browser/page_canvas.h"

#include "frontend/web/browser/page_calls.h"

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
}

}  // namespace frontend::web
