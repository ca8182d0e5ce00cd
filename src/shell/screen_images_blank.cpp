// Blank pictures until the artwork is compiled in.
#include "shell/screen_images.h"

namespace images {

namespace {
// A cell is two bytes, the character and then its attribute, hence the step of two; 0x07 is light
// grey on black.
constexpr screen::ScreenImage Blank() {
  screen::ScreenImage page{};
  for (std::size_t i = 0; i < page.size(); i += 2) {
    page[i] = ' ';
    page[i + 1] = 0x07;
  }
  return page;
}
}  // namespace

// Blank() is constexpr, so these pages are filled before any start-up code runs.
const screen::ScreenImage MainBackdrop = Blank();
const screen::ScreenImage ExitScreen = Blank();
const screen::ScreenImage NoVideoScreen = Blank();
const screen::ScreenImage CoderBackdrop = Blank();
const screen::ScreenImage CourierBackdrop = Blank();
const screen::ScreenImage MemberBackdrop = Blank();
const screen::ScreenImage DistroBackdrop = Blank();

}  // namespace images
