/*
 * Browses the lines made from one application in a scrolling window. The constructor places the
 * window and records how many lines there are and how wide the widest is. Run draws the window,
 * after which Take_Size copies its inner size into At and Paint_Rows fills that area. Events go to
 * the window first and then to At.Act, whose true result calls for a repaint.
 */
#include "review/answer_viewer.h"

#include <algorithm>

#include "review/review_rows.h"

namespace review {

namespace {

// The news and rules viewer's place on the screen, and the rows it never covers.
constexpr info::Corners Viewer_Move_Area{1, 1, 80, 23};
constexpr info::Corners Viewer_Corners{10, 3, 70, 22};

}  // namespace

AnswerViewer::AnswerViewer(info::WindowServices& services, const Application& app)
    : Window(services), services_(services), lines_(Answer_Lines(app)) {
  Window.VerticalBar = true;
  Window.HorizontalBar = true;
  Window.Set_Window_Title(Shown_Name(app.file_name));
  Window.Set_Move_Area(Viewer_Move_Area.X1, Viewer_Move_Area.Y1, Viewer_Move_Area.X2,
                       Viewer_Move_Area.Y2);
  Window.Set_Window_Size(Viewer_Corners.X1, Viewer_Corners.Y1, Viewer_Corners.X2, Viewer_Corners.Y2,
                         1);
  At.Total = static_cast<std::int32_t>(lines_.size());
  std::size_t widest = 0;
  for (const std::string& line : lines_) widest = std::max(widest, line.size());
  At.Widest = static_cast<std::int32_t>(widest);
}

void AnswerViewer::Take_Size() {
  // The frame takes a line on each side: Y1 3 and Y2 22 leave 18 rows, X1 10 and X2 70 leave 59
  // columns.
  At.Rows = static_cast<std::uint16_t>(Window.Y2 - Window.Y1 - 1);
  At.Columns = static_cast<std::uint8_t>(Window.X2 - Window.X1 - 1);
}

void AnswerViewer::Paint_Rows() {
  screen::TextScreen& screen = services_.screen;
  for (int r = 1; r <= At.Rows; ++r) {
    // Top and Left count from 1: with Top 5, the first row shows lines_[4].
    const std::int32_t n = r + At.Top - 1;
    std::string_view line;
    if (n >= 1 && n <= At.Total) line = lines_[static_cast<std::size_t>(n - 1)];
    const auto left = static_cast<std::size_t>(At.Left - 1);
    line = left < line.size() ? line.substr(left) : std::string_view();
    const int y = Window.Y1 + r;
    for (int c = 0; c < At.Columns; ++c) {
      const int x = Window.X1 + 1 + c;
      const auto ch =
          static_cast<std::size_t>(c) < line.size() ? line[static_cast<std::size_t>(c)] : ' ';
      // Blanks are written past a line's end to wipe what was there before, and each cell keeps
      // the attribute the window gave it.
      screen.Put_Cell(x, y, static_cast<std::uint8_t>(ch), screen.Attr_At(x, y));
    }
  }
}

info::InputEvent AnswerViewer::Run() {
  info::InputReader& input = services_.input;
  Window.Draw_Window();
  Take_Size();
  Paint_Rows();
  info::InputEvent e = 0;
  for (;;) {
    Window.Draw_Scroll_Bars(At.Top, At.Total, At.Left, At.Widest);
    e = input.Read_Event();
    int column = input.Mouse_Column();
    int row = input.Mouse_Row();
    Window.Window_Event(e, column, row);
    if (e == info::event::F10 || e == info::event::Esc || e == info::event::Window_Closed ||
        e == Alt_X_Event)
      break;
    if (e == info::event::Window_Resized) {
      // The new size must be taken before painting, which loops over At.Rows and At.Columns.
      Take_Size();
      Paint_Rows();
    } else if (At.Act(e, column, row)) {
      Paint_Rows();
    }
  }
  // The close icon takes the window away while the button is still down; the list underneath
  // must not take the same press.
  if (e == info::event::Window_Closed) input.Wait_For_Release();
  Window.Remove_Window();
  return e;
}

}  // namespace review
