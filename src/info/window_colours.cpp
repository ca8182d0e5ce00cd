#include "info/window_colours.h"

#include "pc/video.h"

namespace info {

bool Monochrome_Display(pc::Video& video) {
  pc::Registers r;
  r.ax = 0x0F00;
  video.Int10(r);
  const std::uint8_t mode = r.Al();
  if (mode == 2 || mode == 7) return true;

  // Display combination: MDA 1, EGA with a monochrome monitor 5, VGA with one 7, MCGA with one
  // 0Bh.
  r = {};
  r.ax = 0x1A00;
  video.Int10(r);
  if (r.Al() == 0x1A) {
    const std::uint8_t active = r.Bl();
    return active == 0x01 || active == 0x05 || active == 0x07 || active == 0x0B;
  }
  // An EGA tells its monitor in BH of the information call: 1 monochrome.
  r = {};
  r.ax = 0x1200;
  r.bx = 0x0010;
  video.Int10(r);
  if (r.Bl() != 0x10) return (r.bx >> 8) == 1;
  return false;
}

WindowColours Window_Colours(pc::Video& video) {
  return Monochrome_Display(video) ? Monochrome_Window_Colours : Colour_Window_Colours;
}

}  // namespace info
