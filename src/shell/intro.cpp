/*
 * Runs the start of the program in a fixed order: cursor off, adapter check, then two coloured
 * lines, each after a speaker sweep and held for 750 ms. Without an EGA or VGA the check branches
 * to a message screen that ends the program, so nothing after it runs. The font is selected and
 * the cursor shown again only once both lines have been seen.
 */
#include "shell/intro.h"

#include "images/screen_images.h"
#include "pc/program_end.h"
#include "shell/cursor_shapes.h"
#include "shell/speaker_sweep.h"
#include "text/cp437.h"

namespace shell {
namespace {

struct Part {
  const char* text;
  screen::Colour colour;
};

// Parts of one line in their colours, written on from the cursor.
template <std::size_t N>
void Write_Parts(screen::Console& console, const Part (&parts)[N]) {
  for (const Part& part : parts) {
    console.Text_Color(part.colour);
    console.Write(part.text);
  }
}

[[noreturn]] void Refuse_To_Run(const IntroServices& s) {
  s.console.Clr_Scr();
  s.screen.Show_Image(images::NoVideoScreen);
  s.console.Goto_XY(14, 3);
  s.console.Text_Color(12);
  s.console.Write_Line("■ Requires EGA/VGA Graphics!"_cp437);
  s.console.Goto_XY(14, 4);
  s.console.Write_Line("■ 3 x Credits Nuked !!"_cp437);
  s.screen.Wait_Ms(1500);
  // Run_Intro hid the cursor before its check, so it must come back before the program ends.
  Cursor_On(s.screen);
  pc::End_Program(0);
}

}  // namespace

void Run_Intro(const IntroServices& s) {
  Cursor_Off(s.screen);
  if (!s.screen.Has_EGA_VGA()) Refuse_To_Run(s);
  s.console.Clr_Scr();
  if (!s.notice.empty()) s.screen.Put_Text(1, 1, 7, 0, s.notice);
  // The half-period shrinks from 400 counts to 101, so the pitch rises; the second sweep runs the
  // other way and falls.
  Speaker_Sweep(s.machine, 400, 100, 2);
  s.console.Goto_XY(1, 7);
  Write_Parts(s.console, {{"iNiTiALiZi", 8}, {"N", 11}, {"G...", 3}});
  s.screen.Wait_Ms(750);
  Speaker_Sweep(s.machine, 100, 400, 2);
  s.console.Goto_XY(1, 9);
  Write_Parts(s.console,
              {{"E", 7}, {"GA/VGA", 15}, {" S", 7}, {"ystem", 15}, {" D", 7}, {"etected..", 15}});
  s.screen.Wait_Ms(750);
  s.font.Select_Font("ZORBAXEN");
  Cursor_On(s.screen);
}

}  // namespace shell
