/*
 * Turns a time into blink phases and a pointer cell for the raster to draw. At gives the state at
 * a moment, and Next_Change the time of the next phase change, so a caller knows how long the
 * picture can stand. Both count frames from time 0 and share one cached scan for blinking cells,
 * repeated when the page's generation changes.
 */
#include "frontend/core/raster/vga_overlay.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "frontend/core/ansi/renderer.h"

namespace frontend::core {

namespace {

bool Has_Blinking_Cell(const pc::Video& video) {
  const pc::Video::Page& page = video.Text_Page();
  // Attributes are the odd bytes of the page, hence the start at 1 and the step of 2.
  for (std::size_t i = 1; i < page.size(); i += 2)
    if (page[i] & 0x80) return true;
  return false;
}

}  // namespace

Overlay VgaOverlay::At(const pc::Machine& machine, pc::Duration now,
                       std::optional<Cell> pointer_cell) const {
  const auto frame =
      static_cast<std::int64_t>(std::chrono::duration<double>(now).count() * Frame_Hz);
  // Phases of what does not show stay put, so that nothing is drawn again for them.
  Overlay o;
  o.cursor_lit =
      !machine.video().Cursor_Visible() || frame % Cursor_Blink_Frames < Cursor_Blink_Frames / 2;
  o.blink_lit = !Blinks(machine.video()) || frame % Text_Blink_Frames < Text_Blink_Frames / 2;
  const pc::Mouse& mouse = machine.mouse();
  if (mouse.Present() && mouse.Pointer_Shown() && pointer_cell) {
    o.pointer_column = pointer_cell->column;
    o.pointer_row = pointer_cell->row;
  }
  return o;
}

std::optional<pc::Duration> VgaOverlay::Next_Change(const pc::Machine& machine,
                                                    pc::Duration now) const {
  const pc::Video& video = machine.video();
  int period = 0;  // frames between changes of what blinks
  if (Blinks(video)) period = Text_Blink_Frames / 2;
  // The cursor's 8 frames divide the text's 16, so when both blink the shorter period also meets
  // every text change.
  if (video.Cursor_Visible()) period = Cursor_Blink_Frames / 2;
  if (period == 0) return std::nullopt;
  // For example, at frame 20.5 with a period of 8, the quotient is cut to 2 and the next change is
  // frame 24.
  const double frames = std::chrono::duration<double>(now).count() * Frame_Hz;
  // Whole periods, counted from 0: frames are never negative.
  const double next =
      (static_cast<double>(static_cast<std::int64_t>(frames / period)) + 1) * period;
  return std::chrono::duration_cast<pc::Duration>(std::chrono::duration<double>(next / Frame_Hz));
}

bool VgaOverlay::Blinks(const pc::Video& video) const {
  if (video.Generation() != blink_checked_) {
    blink_checked_ = video.Generation();
    blinks_ = Has_Blinking_Cell(video);
  }
  return blinks_;
}

void Show_Exit_Cursor(pc::Video& video) {
  const CursorView at = Exit_Cursor(video.Text_Page(), Cursor_Of(video));
  video.Set_Cursor_Position(at.column, std::min(at.row, pc::Video::Rows - 1));
  if (!video.Cursor_Visible()) video.Set_Cursor_Type(6, 7);
}

}  // namespace frontend::core
