// The box that tells the applicant the application file could not be saved. It waits until it
// is dismissed and leaves the screen and the cursor as it found them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen/key_reader.h"
#include "screen/text_screen.h"

namespace forms {

inline constexpr std::string_view File_Error_Title = " FILE ERROR ";

// The box's lines, the first and last empty as in every box of the program.
std::vector<std::string> File_Error_Lines(std::string_view file, std::string_view reason);

void Show_File_Error(screen::TextScreen& screen, screen::KeyReader& keys, std::string_view file,
                     std::string_view reason);

}  // namespace forms
