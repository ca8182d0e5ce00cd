// The review: the application files of a folder listed on the program's own screen, in a pop-up
// window with the light bar, newest first or sorted by kind or handle; Enter shows one with each
// answer beside its label. It runs on the PC like the application generator itself, so every
// front-end shows it. Alt-X ends it.
#pragma once

#include <string>
#include <vector>

#include "info/input_events.h"
#include "info/popup_window.h"
#include "info/scroll_window.h"
#include "review/application_folder.h"
#include "review/list_order.h"
#include "review/list_place.h"
#include "screen/console.h"
#include "screen/text_screen.h"

namespace pc {
class Machine;
}

namespace review {

class ReviewProgram {
 public:
  // Where the list window stands, and the rows above the status lines it may move in.
  static constexpr info::Corners List_Corners{4, 3, 77, 22};
  static constexpr info::Corners List_Move_Area{1, 1, 80, 23};

  ReviewProgram(pc::Machine& machine, std::string directory);

  // Runs until Alt-X, which ends the program by throwing pc::ProgramEnd; a folder that cannot be
  // read ends it at once with exit code 2 and a line saying why.
  [[noreturn]] void Run();

  const ListPlace& Place() const { return place_; }
  SortKey Sort_Key() const { return key_; }
  // The application in row r of the list (1 = the first entry shown); none below the last.
  const Application* Shown_In_Row(int r) const;

 private:
  void Show_Backdrop();
  void Write_Status_Lines();
  void Draw_List();
  void Take_Size();
  void Paint_Heading();
  void Paint_Rows();
  void Paint_Row(int r);
  void Sort_By(SortKey key);
  void Open_Pick();
  // The entry under a click on the screen cell, or 0.
  int Entry_Under(int column, int row) const;
  [[noreturn]] void End_Review();

  screen::TextScreen screen_;
  screen::Console console_;
  info::InputReader input_;
  info::WindowServices services_;
  std::string directory_;
  ApplicationFolder folder_;
  std::vector<int> order_;
  SortKey key_ = SortKey::Date;
  ListPlace place_;
  info::ScrollWindow window_;
  // The light bar's colours, the menu's own.
  std::uint8_t text_attr_, bar_attr_, mark_attr_, flag_attr_;
};

}  // namespace review
