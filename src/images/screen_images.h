// The full-screen pictures, compiled into the program.
#pragma once

#include "screen/text_screen.h"

namespace images {

extern const screen::ScreenImage MainBackdrop;
extern const screen::ScreenImage ExitScreen;
extern const screen::ScreenImage NoVideoScreen;
extern const screen::ScreenImage CoderBackdrop;
extern const screen::ScreenImage CourierBackdrop;
extern const screen::ScreenImage MemberBackdrop;
extern const screen::ScreenImage DistroBackdrop;
// The HQ board form shares the distro form's picture.
inline const screen::ScreenImage& HqBoardBackdrop = DistroBackdrop;

}  // namespace images
