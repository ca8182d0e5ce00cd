/*
 * Draws a framed window over the text screen and later puts back what it covered. Draw_Window
 * works out the rectangle that window and shadow cover, saves its cells together with the cursor
 * and output area, then paints; Remove_Window plays all that back. The two share saved_, the Save
 * corners and drawn_, so nothing may change those in between. The size of saved_ is also the
 * amount booked on the heap, which is why it is released before the buffer is cleared.
 */
#include "info/popup_window.h"

#include <algorithm>
#include <string>

#include "pc/machine.h"
#include "pc/program_end.h"
#include "text/bounded.h"

namespace info {

PopupWindow::PopupWindow(WindowServices& services)
    : X1(Default_Corners.X1),
      Y1(Default_Corners.Y1),
      X2(Default_Corners.X2),
      Y2(Default_Corners.Y2),
      MoveArea{1, 1, screen::TextScreen::Columns, static_cast<std::uint8_t>(Screen_Rows())},
      services_(services) {
  // Looked up once: a later change of the video state does not recolour the window, but the fields
  // can be set before drawing.
  const WindowColours colours = Window_Colours(services.machine.video());
  BorderColour = colours.BorderColour;
  TitleColour = colours.TitleColour;
  BodyColour = colours.BodyColour;
  IconColour = colours.IconColour;
}

PopupWindow::~PopupWindow() {
  if (RemoveOnFree && drawn_) Remove_Window();
  // Remove_Window leaves saved_ empty, so this gives back only the booking of a window that stays
  // on the screen.
  if (!saved_.empty()) services_.machine.heap().Release(saved_.size());
}

int PopupWindow::Screen_Rows() {
  return pc::Video::Rows;
}

void PopupWindow::Fail(std::string_view message) {
  pc::End_Program(0, std::string(Window_Error_Prefix) + std::string(message));
}

void PopupWindow::Set_Window_Size(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2,
                                  std::uint8_t y2, std::uint8_t style) {
  // The least window is 3 by 3, one interior cell inside the frame: x1 = 10 needs x2 of 12 or
  // more. The sums are made in int, so they cannot wrap at 255.
  if (x2 < x1 + 2 || y2 < y1 + 2 || x2 > screen::TextScreen::Columns || y2 > Screen_Rows())
    Fail("Invalid window dimensions");
  X1 = x1;
  Y1 = y1;
  X2 = x2;
  Y2 = y2;
  Style = style;
}

void PopupWindow::Set_Window_Title(std::string_view text) {
  Title = text::Cut(text, Max_Title_Length);
}

void PopupWindow::Set_Move_Area(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2,
                                std::uint8_t y2) {
  MoveArea = {x1, y1, x2, y2};
}

void PopupWindow::Compute_Save_Area() {
  SaveX1 = static_cast<std::uint8_t>(std::clamp<int>(X1, 1, screen::TextScreen::Columns));
  SaveY1 = static_cast<std::uint8_t>(std::clamp<int>(Y1, 1, Screen_Rows()));
  // The shadow may reach past the screen's edge. The sum is clamped as an int before it is
  // narrowed, so only cells on the screen are saved.
  SaveX2 = static_cast<std::uint8_t>(
      std::clamp<int>(X2 + Window_Shadow.width, 1, screen::TextScreen::Columns));
  SaveY2 = static_cast<std::uint8_t>(std::clamp<int>(Y2 + Window_Shadow.depth, 1, Screen_Rows()));
}

// Remove a drawn window before drawing it again; otherwise its own cells are saved as the
// background.
void PopupWindow::Draw_Window() {
  InputReader& input = services_.input;
  screen::TextScreen& screen = services_.screen;
  pc::Heap& heap = services_.machine.heap();

  PointerWasVisible = input.Pointer_Shown();
  Compute_Save_Area();
  // Two bytes a cell, character and attribute. The default corners alone, 10..70 by 5..20, take 2
  // * 61 * 16 = 1952 bytes, and the shadow adds to that.
  const auto bytes = static_cast<std::size_t>(2 * (SaveX2 - SaveX1 + 1) * (SaveY2 - SaveY1 + 1));
  if (heap.Max_Avail() < bytes) Fail("Not enough memory to create window");
  heap.Release(saved_.size());
  saved_.clear();
  heap.Allocate(bytes);
  // Hidden before the cells are saved and shown again only after the last one is painted.
  input.Hide_Pointer();
  screen.Save_Area(SaveX1, SaveY1, SaveX2, SaveY2, saved_);

  const pc::Video& video = services_.machine.video();
  // Read before Goto_XY below can move the cursor.
  cursor_col_ = static_cast<std::uint8_t>(video.Cursor_Col());
  cursor_row_ = static_cast<std::uint8_t>(video.Cursor_Row());
  cursor_start_ = video.Cursor_Start();
  cursor_end_ = video.Cursor_End();
  output_area_ = services_.console.Output_Area();
  output_area_set_ = true;
  services_.console.Set_Output_Area(screen::OutputArea{});

  Draw_Shadow();
  Draw_Frame_And_Title();
  // Icons come after the frame because they overwrite cells of its top line.
  Draw_Extra_Icons();
  if (UseInteriorArea) services_.console.Set_Output_Area(X1 + 1, Y1 + 1, X2 - 1, Y2 - 1);
  if (Cursor_To_Interior()) services_.console.Goto_XY(1, 1);
  drawn_ = true;
  if (PointerWasVisible) input.Show_Pointer();
}

void PopupWindow::Draw_Shadow() {
  screen::TextScreen& screen = services_.screen;
  const auto shade = [&](int x, int y) {
    if (x < 1 || x > screen::TextScreen::Columns || y < 1 || y > Screen_Rows()) return;
    // A blank shadow character keeps the text underneath and changes only its attribute.
    const std::uint8_t ch =
        Window_Shadow.character == ' ' ? screen.Char_At(x, y) : Window_Shadow.character;
    Put(x, y, ch, Window_Shadow.attribute);
  };
  // The right strip starts one row below the top and the lower one two columns in: for the default
  // corners, at row 6 and column 12.
  for (int y = Y1 + 1; y <= Y2; ++y)
    for (int x = X2 + 1; x <= X2 + Window_Shadow.width; ++x) shade(x, y);
  for (int y = Y2 + 1; y <= Y2 + Window_Shadow.depth; ++y)
    for (int x = X1 + 2; x <= X2 + Window_Shadow.width; ++x) shade(x, y);
}

void PopupWindow::Draw_Frame_And_Title() {
  const FrameChars& f = Single_Frame;
  const std::uint8_t border = BorderColour;
  Put(X1, Y1, f.top_left, border);
  for (int x = X1 + 1; x < X2; ++x) Put(x, Y1, f.horizontal, border);
  Put(X2, Y1, f.top_right, border);
  for (int y = Y1 + 1; y < Y2; ++y) {
    Put(X1, y, f.vertical, border);
    Put(X2, y, f.vertical, border);
  }
  Put(X1, Y2, f.bottom_left, border);
  for (int x = X1 + 1; x < X2; ++x) Put(x, Y2, f.horizontal, border);
  Put(X2, Y2, f.bottom_right, border);
  if (FillInterior)
    for (int y = Y1 + 1; y < Y2; ++y)
      for (int x = X1 + 1; x < X2; ++x) Put(x, y, ' ', BodyColour);

  // Four cells at each end of the top line stay free for the icons.
  const int room = X2 - X1 - 11;
  // A narrow window gets no title. The test also keeps a negative room from turning into a huge
  // count in substr.
  if (!Title.empty() && room > 0) {
    const std::string_view shown = std::string_view(Title).substr(0, room);
    const int span = X2 - X1 - 9;
    // With X1 = 10 and X2 = 70 the span is 51, so a title of 5 starts at 15 + 23 = 38.
    const int start = X1 + 5 + (span - static_cast<int>(shown.size())) / 2;
    for (std::size_t i = 0; i < shown.size(); ++i)
      Put(start + static_cast<int>(i), Y1, static_cast<std::uint8_t>(shown[i]), TitleColour);
  }
  if (CloseIcon && Style >= 1 && Style <= 5) {
    Put(X1 + 2, Y1, '[', border);
    Put(X1 + 3, Y1, Close_Mark, IconColour);
    Put(X1 + 4, Y1, ']', border);
  }
}

void PopupWindow::Remove_Window() {
  if (!drawn_) return;
  InputReader& input = services_.input;
  input.Hide_Pointer();
  // Uses the corners saved at drawing time, so X1 to Y2 may have changed since.
  services_.screen.Restore_Area(SaveX1, SaveY1, SaveX2, SaveY2, saved_);
  services_.machine.heap().Release(saved_.size());
  saved_.clear();
  services_.console.Set_Output_Area(output_area_set_ ? output_area_ : screen::OutputArea{});
  pc::Video& video = services_.machine.video();
  video.Set_Cursor_Position(cursor_col_, cursor_row_);
  video.Set_Cursor_Type(cursor_start_, cursor_end_);
  drawn_ = false;
  if (PointerWasVisible) input.Show_Pointer();
}

}  // namespace info
