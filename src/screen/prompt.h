// A one-line prompt: shown over the screen while one key is read, then taken away.
#pragma once

#include <string_view>

#include "screen/key_reader.h"
#include "screen/text_screen.h"

namespace screen {

KeyCode Prompt_Line(TextScreen& screen, KeyReader& keys, int x, int y, Colour f, Colour b,
                    std::string_view text);

}  // namespace screen
