// The field editor's fatal report: a caller set the editor up wrongly. The numbered message goes
// on row 12, the program waits for a key (and leaves it unread) and ends with exit code 10.
#pragma once

#include <string>

#include "screen/text_screen.h"

namespace fields {

inline constexpr int Field_Error_Exit_Code = 10;

// The message of error n; `value` and `value2` are the figures some messages show.
std::string Field_Error_Message(int n, long value = 0, long value2 = 0);

[[noreturn]] void Field_Error(screen::TextScreen& screen, int n, long value = 0, long value2 = 0);

}  // namespace fields
