// The PC's picture on the page's canvas: the text page drawn as a VGA draws it, enlarged pixel
// for pixel and smoothed only at the last step into the largest 4:3 rectangle the canvas holds.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/core/raster/picture_fit.h"
#include "frontend/core/raster/text_raster.h"
#include "pc/char_generator.h"
#include "pc/video.h"

namespace frontend::web {

class PageCanvas {
 public:
  explicit PageCanvas(bool nine_dot) : raster_(nine_dot) {}

  // Shows the picture when it changed since the last call, or when the canvas changed size.
  void Show(const pc::Video& video, const pc::CharGenerator& chars, const core::Overlay& overlay);
  void Resized() { dirty_ = true; }
  // Where the picture is on the canvas.
  core::Rect Picture() const { return picture_; }

 private:
  core::TextRaster raster_;
  std::vector<std::uint32_t> rgba_;
  core::Rect picture_;
  bool dirty_ = true;
  std::uint64_t text_generation_ = ~std::uint64_t{0};
};

}  // namespace frontend::web
