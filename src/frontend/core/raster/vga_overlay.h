// What a VGA shows over the text page as time passes, for the front-ends that draw its pixels:
// the cursor blinks every 16 frames and blinking characters every 32, at the 70.086 Hz of its
// 400-line text mode; and the mouse driver's pointer while the driver shows it, drawn on the cell
// under the host's pointer, which is where a click acts (the driver's own position follows the
// program's recentring between clicks).
#pragma once

#include <cstdint>
#include <optional>

#include "frontend/core/raster/picture_fit.h"
#include "frontend/core/raster/text_raster.h"
#include "pc/machine.h"

namespace frontend::core {

class VgaOverlay {
 public:
  static constexpr double Frame_Hz = 70.086;
  static constexpr int Cursor_Blink_Frames = 16;
  static constexpr int Text_Blink_Frames = 32;

  // `pointer_cell`: the cell under the host's pointer; none while it is not over the picture.
  Overlay At(const pc::Machine& machine, pc::Duration now, std::optional<Cell> pointer_cell) const;
  // When what blinks next changes; none while nothing blinks.
  std::optional<pc::Duration> Next_Change(const pc::Machine& machine, pc::Duration now) const;

 private:
  bool Blinks(const pc::Video& video) const;

  mutable std::uint64_t blink_checked_ = ~std::uint64_t{0};  // the page generation looked at
  mutable bool blinks_ = false;
};

// Back at the prompt after the last picture the cursor shows where a terminal leaves it, for the
// front-ends that keep that picture up.
void Show_Exit_Cursor(pc::Video& video);

}  // namespace frontend::core
