/*
 * Supplies the texts of the program's message boxes and runs them all through Show, which takes
 * one MessageBox from Box_Init to Box_Free. The public functions differ only in title, button
 * caption, hot key and lines. Each call blocks until the box is dismissed, reading its events
 * through the given services.
 */
#include "info/boxes.h"

#include <initializer_list>

#include "info/message_box.h"
#include "text/bounded.h"
#include "text/cp437.h"
#include "text/version.h"

namespace info {

namespace {

constexpr std::uint8_t Single_Line = 1;
constexpr std::size_t About_Width = 40;
// The second art row is 48 characters as written; the other rows are fitted to that width.
constexpr std::size_t Art_Width = 48;

std::string Centred(std::string_view text, std::size_t width) {
  // An odd remainder leaves the smaller half on the left: 15 characters in 40 cells get (40 - 15)
  // / 2 = 12 spaces in front. The comparison keeps the unsigned subtraction from wrapping when the
  // text is too wide.
  const std::size_t left = text.size() < width ? (width - text.size()) / 2 : 0;
  return text::Fit(std::string(left, ' ') + std::string(text), width);
}

// Box_Init has to come first, since it frees the lines and resets the button to its default. The
// result of Box_Show is dropped, so a caller cannot tell the close mark from a key.
void Show(WindowServices& services, std::string_view title, std::string_view button, InputEvent key,
          const std::vector<std::string>& lines) {
  MessageBox box(services);
  box.Box_Init(Single_Line, title);
  box.Box_Set_Button(button, key);
  for (const std::string& line : lines) box.Box_Add_Line(line);
  box.Box_Show();
  box.Box_Free();
}

}  // namespace

std::vector<std::string> About_Lines() {
  std::vector<std::string> lines{""};
  // The literals are wrapped in std::string so that the braced list has one element type.
  for (const std::string& text : {
           "VKCAppGen v" + text::Version_Cp437(),
           std::string("(C) 1996 VKC - All Rights Reserved"),
           std::string("Coded by Tessilate"),
           std::string("Co-coded by Zendrik Oyle"),
           std::string("Layout by Mirekorn"),
           std::string("ANSi by Quorvax"),
       })
    lines.push_back(Centred(text, About_Width));
  lines.emplace_back();
  return lines;
}

void Show_About_Box(WindowServices& services) {
  Show(services, " About VaRKuLoN-GEN ", " ~C~reep on... ", event::Enter, About_Lines());
}

void Show_Main_Help(WindowServices& services) {
  // Key 0 leaves the button without a hot key; Esc still closes the box through its own item.
  Show(services, " VKC VaRKuLoN APP GENERATOR HELP ", " ~S~lide on... ", 0,
       {
           "",
           "      F1     -  This Help Screen ",
           "      ALT-A  -  About VKCAppGen v" + text::Version_Cp437() + "  ",
           "      ALT-N  -  Read Latest VKC News  ",
           "      ALT-R  -  Read Applicant Rules  ",
           "      ALT-X  -  Roll Back to DOS...",
           "",
           "   Use Arrow Keys and Enter to Highlight ",
           "  and choose the app you want to fill out. ",
           "",
       });
}

void Show_Editor_Help(WindowServices& services) {
  Show(services, " VKC APP GENERATOR EDiTOR HELP ", " ~S~cheme on... ", 0,
       {
           "",
           "      F1     -  This Help Screen  ",
           "      F10    -  Save App & Exit  ",
           "      ESC    -  Exit to Main Menu  ",
           "      INS    -  Toggle Insert On/Off  ",
           "      END    -  Jump to End of Field  ",
           "      HOME   -  Jump to Front of Field  ",
           "      ALT-D  -  Delete This Field  ",
           "      ALT-E  -  Delete All Fields  ",
           "",
           "   Use Arrow Keys/Tab/Enter to change fields  ",
           "",
       });
}

void Show_Non_Fatal_Error(WindowServices& services) {
  Show(services, " NON-FATAL ERROR ", " ~C~luck on... ", 0,
       {
           "",
           text::Fit("   ┌─▄▒▓██▄───── ─·· ·"_cp437, Art_Width),
           "   │░▀████▀█ Ouch... Still Under Developement ! "_cp437,
           text::Fit("   │▀▄▄▀▀▄▄▀"_cp437, Art_Width),
           text::Fit("   │  ▀▀▀▀     ■ CREDITS NUKED x 3! :>"_cp437, Art_Width),
           text::Fit("   └── ▀▀ ─── ─·· · ·"_cp437, Art_Width),
           "",
       });
}

void Show_Message(WindowServices& services, std::string_view title,
                  const std::vector<std::string>& lines) {
  // The box keeps at most 255 lines of 255 characters each, and ignores or cuts what goes beyond.
  Show(services, title, MessageBox::Default_Button_Text, MessageBox::Default_Button_Key, lines);
}

}  // namespace info
