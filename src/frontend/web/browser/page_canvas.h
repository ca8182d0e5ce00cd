// The PC's picture on the page: the text page drawn as a VGA draws it, handed to the page at its
// own size, only the rows of cells that changed; the page enlarges it to the screen.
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

  // Hands the page the rows of the picture that changed since the last call.
  void Show(const pc::Video& video, const pc::CharGenerator& chars, const core::Overlay& overlay);
  // Hands the page the text on the screen, when it changed since the last call.
  void Show_Text(const pc::Video& video);
  // Where the picture is, in the page's pixels that the pointer's places are given in.
  core::Rect Picture() const { return {0, 0, raster_.Width(), raster_.Height()}; }

 private:
  core::TextRaster raster_;
  std::vector<std::uint32_t> rgba_;  // the raster's pixels in the page's byte order
  std::uint64_t text_generation_ = ~std::uint64_t{0};
};

}  // namespace frontend::web
