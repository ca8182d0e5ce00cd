// The still card the page opens on. A browser lets a page sound only after the applicant has
// pressed a key or clicked on it, so the program starts on that first key or click; until then
// the card says so, in the PC's own text mode.
#pragma once

#include <string_view>

#include "pc/video.h"

namespace frontend::web {

inline constexpr std::string_view Title_Prompt = "Press a key or click to start";

// Writes the card into `video`'s text page and hides the cursor. `quiet`: it says the program
// starts without sound.
void Draw_Title_Card(pc::Video& video, bool quiet);

}  // namespace frontend::web
