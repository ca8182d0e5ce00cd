/*
 * Runs the review screen: reads the folder once, then loops over input events until the program
 * ends. The list is reached through two steps, from the entry number in place_ to an index in
 * order_ and from there to the application in folder_, so sorting changes order_ alone. Size
 * changes go through Take_Size before rows are painted, because painting relies on the row count
 * it sets. Leaving goes through End_Review, which does not return.
 */
#include "review/review_program.h"

#include <algorithm>

#include "images/screen_images.h"
#include "menu/menu_record.h"
#include "pc/program_end.h"
#include "review/answer_viewer.h"
#include "review/review_rows.h"
#include "text/cp437.h"

namespace review {

namespace {

namespace e = info::event;
constexpr std::uint8_t Pointer_Mark = 16;  // the menu's mark beside the highlighted topic

// Cuts a longer text as well as filling up a shorter one, so the result is exactly the given width
// and overwrites what stood there before.
std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

}  // namespace

// The initialisers build on one another: the console reads the screen's cursor, services_ takes
// the screen, console and input, and window_ takes services_. Members are built in the order the
// class declares them, so that order must be kept.
ReviewProgram::ReviewProgram(pc::Machine& machine, std::string directory)
    : screen_(machine),
      console_(screen_),
      input_(machine),
      services_{machine, screen_, console_, input_},
      directory_(std::move(directory)),
      window_(services_) {
  // The menu's colours: a blue list under a red bar, or black and white on a monochrome screen.
  const menu::MenuRecord colours;
  const bool colour = screen_.Is_Colour();
  const std::uint8_t text_back = colour ? colours.TextBack : 0;
  const std::uint8_t bar_back = colour ? colours.BarBack : 0;
  text_attr_ = screen::Attribute(colours.TextFore, text_back);
  bar_attr_ = screen::Attribute(colours.BarFore, bar_back);
  // The mark stands on the bar, so it takes the bar's background, while the flag below takes the
  // list's.
  mark_attr_ = screen::Attribute(colour ? colours.MarkFore : 15, bar_back);
  flag_attr_ = screen::Attribute(colour ? 12 : 15, text_back);
}

// Entries count from 1 and order_ from 0, hence the entry less one. Entry 0 means a row below the
// list and gives null.
const Application* ReviewProgram::Shown_In_Row(int r) const {
  const int entry = place_.Entry_At(r);
  if (entry <= 0) return nullptr;
  return &folder_
              .applications[static_cast<std::size_t>(order_[static_cast<std::size_t>(entry - 1)])];
}

void ReviewProgram::Show_Backdrop() {
  console_.Clr_Scr();
  screen_.Show_Image(images::MainBackdrop);
  // The main menu's hot keys named on the top row do nothing here: the review's name instead.
  const std::uint8_t attr = screen_.Attr_At(2, 1);
  screen_.Clear_Area(1, 1, 80, 1, attr & 15, attr >> 4);
  screen_.Put_Centred(1, 80, 1, attr & 15, attr >> 4, "·∙ APPLiCATiON REViEW ∙·"_cp437);
}

void ReviewProgram::Write_Status_Lines() {
  std::size_t bad = 0;
  for (const Application& app : folder_.applications) bad += app.Well_Formed() ? 0 : 1;
  const std::size_t count = folder_.applications.size();
  std::string summary = std::to_string(count) + (count == 1 ? " file" : " files");
  if (bad) summary += ", " + std::to_string(bad) + " marked ! (not as the form saves them)";
  if (!folder_.left_out.empty())
    summary += ", " + std::to_string(folder_.left_out.size()) + " other " +
               (folder_.left_out.size() == 1 ? "name" : "names") + " left out";
  screen_.Clear_Area(1, 24, 80, 24, 15, 0);
  // Cut to the 80 columns of the row, as the counts can make the summary longer.
  screen_.Put_Centred(1, 80, 24, 15, 0, summary.substr(0, 80));
  // The three pieces fill the row exactly: 42 columns, the divider in column 43, then 37 columns
  // from 44 to 80.
  screen_.Put_Text(1, 25, 11, 3, Padded("  [ENTER] ViEW   [ESC] BACK   [ALT-X] QUiT", 42));
  screen_.Put_Text(43, 25, 0, 3, "│"_cp437);
  screen_.Put_Text(44, 25, 11, 3, Padded("  SORT BY  [D]ATE  [K]iND  [H]ANDLE", 37));
  // The order in use stands out.
  const int at = key_ == SortKey::Date ? 55 : key_ == SortKey::Kind ? 63 : 71;
  const std::string_view word = key_ == SortKey::Date   ? "[D]ATE"
                                : key_ == SortKey::Kind ? "[K]iND"
                                                        : "[H]ANDLE";
  screen_.Put_Text(at, 25, 15, 3, word);
}

void ReviewProgram::Take_Size() {
  // Two border rows and the heading are taken off the window's height: rows 3 to 22 leave 17 for
  // entries. At least one row is kept however small the window gets.
  place_.rows = std::max(window_.Y2 - window_.Y1 - 2, 1);
  place_.Keep_In_View();
  window_.VerticalBar = place_.count > place_.rows;
}

void ReviewProgram::Paint_Heading() {
  const int width = window_.X2 - window_.X1 - 1;
  const std::string heading = Padded(" " + List_Heading(), static_cast<std::size_t>(width));
  screen_.Put_Text(window_.X1 + 1, window_.Y1 + 1, window_.TitleColour & 15,
                   window_.TitleColour >> 4, heading);
}

// Paints the whole row, blanks included, so a row that no longer holds an entry is wiped. Row r
// lies below the top border and the heading, hence Y1 + 1 + r.
void ReviewProgram::Paint_Row(int r) {
  const int width = window_.X2 - window_.X1 - 1;
  const int x = window_.X1 + 1;
  const int y = window_.Y1 + 1 + r;
  const Application* app = Shown_In_Row(r);
  std::string text;
  if (app)
    text = List_Row(*app);
  else if (r == 1 && place_.count == 0)
    text = " No application files in this folder.";
  const bool highlighted = app && place_.Entry_At(r) == place_.pick;
  // The first inside column belongs to the pointer mark, so the text gets one less: borders at 4
  // and 77 leave 72 columns, the mark and 71 of text.
  text = Padded(std::move(text), static_cast<std::size_t>(std::max(width - 1, 0)));
  const std::uint8_t attr = highlighted ? bar_attr_ : text_attr_;
  screen_.Put_Cell(x, y, highlighted ? Pointer_Mark : ' ', highlighted ? mark_attr_ : text_attr_);
  for (int c = 0; c + 1 < width; ++c) {
    const auto ch = static_cast<std::uint8_t>(text[static_cast<std::size_t>(c)]);
    // The mark is coloured only in its own column, so a "!" in a handle or file name stays plain;
    // under the bar the bar's colour wins.
    const bool flag = c + 1 == Mark_Column && ch == Not_Well_Formed_Mark && !highlighted;
    screen_.Put_Cell(x + 1 + c, y, ch, flag ? flag_attr_ : attr);
  }
}

void ReviewProgram::Paint_Rows() {
  for (int r = 1; r <= place_.rows; ++r) Paint_Row(r);
}

void ReviewProgram::Draw_List() {
  window_.Draw_Window();
  Take_Size();
  Paint_Heading();
  Paint_Rows();
}

void ReviewProgram::Sort_By(SortKey key) {
  // Remembers the application's index, not its place in the list, since only the index survives
  // the new order. An empty list gives -1, which is not found below, so the pick stays as it is.
  const int picked = place_.count ? order_[static_cast<std::size_t>(place_.pick - 1)] : -1;
  key_ = key;
  order_ = Sorted(folder_.applications, key_);
  // The same file stays under the bar.
  const auto at = std::find(order_.begin(), order_.end(), picked);
  if (at != order_.end()) place_.pick = static_cast<int>(at - order_.begin()) + 1;
  place_.Keep_In_View();
  Paint_Rows();
  Write_Status_Lines();
}

// Used by Enter and by clicks; an empty list has no entry to look up, so it must return first.
void ReviewProgram::Open_Pick() {
  if (place_.count == 0) return;
  AnswerViewer viewer(services_, folder_.applications[static_cast<std::size_t>(
                                     order_[static_cast<std::size_t>(place_.pick - 1)])]);
  // Alt-X inside the viewer ends the whole review, while any other result goes back to the list.
  if (viewer.Run() == Alt_X_Event) End_Review();
}

// The reverse of Paint_Row's placing: with the top border in row 3, screen row 5 is list row 1.
// Borders, the heading and rows below the last entry give 0.
int ReviewProgram::Entry_Under(int column, int row) const {
  if (column <= window_.X1 || column >= window_.X2) return 0;
  const int r = row - window_.Y1 - 1;
  if (r < 1 || r > place_.rows) return 0;
  return place_.Entry_At(r);
}

// The window is removed before the screen is cleared, so that nothing of it is left over the exit
// screen. The cursor that Run hid is shown again, and End_Program leaves by throwing.
void ReviewProgram::End_Review() {
  window_.Remove_Window();
  console_.Clr_Scr();
  screen_.Show_Image(images::ExitScreen);
  screen_.Move_Cursor(1, 15);
  screen_.Cursor_Underline();
  pc::End_Program(0);
}

void ReviewProgram::Run() {
  std::string error;
  std::optional<ApplicationFolder> folder = Read_Application_Folder(directory_, error);
  // End_Program does not return, so the folder is known to be there below.
  if (!folder) pc::End_Program(2, "vkcappgen: --review " + error);
  folder_ = std::move(*folder);
  order_ = Sorted(folder_.applications, key_);
  // The count must be set before the first Draw_List, which uses it for the view, the scroll bar
  // and the rows.
  place_.count = static_cast<int>(order_.size());
  screen_.Cursor_Hidden();
  Show_Backdrop();
  Write_Status_Lines();
  window_.Set_Window_Title(text::Utf8_To_Cp437("Applications in " + directory_));
  window_.Set_Move_Area(List_Move_Area.X1, List_Move_Area.Y1, List_Move_Area.X2, List_Move_Area.Y2);
  window_.Set_Window_Size(List_Corners.X1, List_Corners.Y1, List_Corners.X2, List_Corners.Y2, 1);
  window_.ZoomCorners = List_Corners;
  Draw_List();
  input_.Show_Pointer();
  for (;;) {
    // Drawn on each turn, because the last event may have moved the pick.
    if (window_.VerticalBar) window_.Draw_Scroll_Bars(place_.pick, place_.count, 1, 1);
    info::InputEvent event = input_.Read_Event();
    int column = input_.Mouse_Column();
    int row = input_.Mouse_Row();
    // Worked out before Window_Event, so that a move or resize made there cannot change which
    // entry was clicked.
    const int clicked =
        event == e::Left_Button || event == e::Left_Double ? Entry_Under(column, row) : 0;
    window_.Window_Event(event, column, row);
    switch (event) {
      case Alt_X_Event:
      case e::Window_Closed:
        // Needs no break, as End_Review never returns.
        End_Review();
      case e::Enter:
        Open_Pick();
        break;
      case 'd':
      case 'D':
        Sort_By(SortKey::Date);
        break;
      case 'k':
      case 'K':
        Sort_By(SortKey::Kind);
        break;
      case 'h':
      case 'H':
        Sort_By(SortKey::Handle);
        break;
      case e::Window_Resized:
        Take_Size();
        Paint_Heading();
        Paint_Rows();
        break;
      case e::Left_Button:
      case e::Left_Double:
        // A click picks a file; a click on the one picked, or a double click, opens it.
        if (clicked) {
          // Compared before the pick is overwritten; afterwards each click would seem to fall on
          // the picked entry.
          const bool open = clicked == place_.pick || event == e::Left_Double;
          place_.pick = clicked;
          Paint_Rows();
          if (open) {
            // Waits until the button is up before the viewer starts to read input.
            input_.Wait_For_Release();
            Open_Pick();
          }
        }
        break;
      case e::Right_Button:
        // Acts as Esc in the list, which moves the bar to the last entry.
        event = e::Esc;
        [[fallthrough]];
      default:
        if (place_.Act(event, column, row)) Paint_Rows();
        break;
    }
  }
}

}  // namespace review
