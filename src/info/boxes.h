// The program's message boxes. Each builds its box, shows it until it is dismissed, frees it and
// returns with the screen, the cursor and the pointer as they were.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "info/popup_window.h"

namespace info {

// Alt-A on the main menu.
void Show_About_Box(WindowServices& services);
// F1 on the main menu.
void Show_Main_Help(WindowServices& services);
// F1 while a form is edited.
void Show_Editor_Help(WindowServices& services);
// The pay site entry of the main menu, which has no form yet.
void Show_Non_Fatal_Error(WindowServices& services);

// A box with this title and these lines (give the first and the last empty, as every box of the
// program has them) and the usual "  OK  " button.
void Show_Message(WindowServices& services, std::string_view title,
                  const std::vector<std::string>& lines);

// The about box's lines, each but the empty first and last one 40 characters with its text
// centred: the name and version, then the credits.
std::vector<std::string> About_Lines();

}  // namespace info
