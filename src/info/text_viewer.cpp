#include "info/text_viewer.h"

#include <algorithm>

#include "info/window_colours.h"
#include "pc/machine.h"

namespace info {

namespace {

// The window may never cover the two bottom rows.
constexpr Corners Viewer_Move_Area{1, 1, 80, 23};
constexpr Corners Viewer_Corners{10, 3, 70, 22};

// What the window needs at most: the area it saves under itself when it fills the move area
// (with the shadow row below it), and what a move or resize needs on top. The lines leave this
// much free, so that a file too long for the memory is still shown in a window that can be
// zoomed, moved and resized.
constexpr std::size_t Largest_Save_Bytes = 2 * 80 * 24;
constexpr std::size_t Move_Bytes = 2 * (80 * 25 + 80 * 23);
constexpr std::size_t Window_Reserve_Bytes = Largest_Save_Bytes + Move_Bytes;

}  // namespace

TextViewer::TextViewer(WindowServices& services) : Window(services), services_(services) {
  Window.VerticalBar = true;
  Window.HorizontalBar = true;
}

TextViewer::~TextViewer() {
  Window.Remove_Window();
  // The window puts back the cursor it found when drawn, which the browse loop had hidden.
  if (cursor_noted_) {
    pc::Video& video = services_.machine.video();
    video.Set_Cursor_Position(cursor_col_, cursor_row_);
    video.Set_Cursor_Type(cursor_start_, cursor_end_);
  }
}

LoadStatus TextViewer::Load(std::string_view name, const std::string& path) {
  pc::Heap& heap = services_.machine.heap();
  // Given back however the load ends: the host may end the program while a long file is read.
  struct Reserve {
    Reserve(pc::Heap& from, std::size_t size) : heap(from), bytes(size) { heap.Allocate(bytes); }
    ~Reserve() { heap.Release(bytes); }
    Reserve(const Reserve&) = delete;
    Reserve& operator=(const Reserve&) = delete;
    pc::Heap& heap;
    std::size_t bytes;
  };
  LoadStatus status;
  {
    const Reserve reserve(heap, std::min(heap.Max_Avail(), Window_Reserve_Bytes));
    Lines = std::make_unique<TextList>(heap);
    pc::Machine& machine = services_.machine;
    status = Load_Text_File(path, *Lines, {}, [&machine] { machine.Keep_Answering(); });
  }
  if (status == LoadStatus::Not_Opened) return status;
  Window.Set_Window_Title(name);
  Loaded = true;
  At.Total = Lines->Count();
  At.Widest = Lines->Longest();
  return status;
}

void TextViewer::Take_Size() {
  At.Rows = static_cast<std::uint16_t>(Window.Y2 - Window.Y1 - 1);
  At.Columns = static_cast<std::uint8_t>(Window.X2 - Window.X1 - 1);
}

void TextViewer::Paint_Rows() {
  screen::TextScreen& screen = services_.screen;
  for (int r = 1; r <= At.Rows; ++r) {
    const std::string row = Row_Text(*Lines, At, r);
    const int y = Window.Y1 + r;
    for (int c = 0; c < At.Columns; ++c) {
      const int x = Window.X1 + 1 + c;
      screen.Put_Cell(x, y, static_cast<std::uint8_t>(row[c]), screen.Attr_At(x, y));
    }
  }
}

void TextViewer::Run() {
  InputReader& input = services_.input;
  pc::Video& video = services_.machine.video();
  const bool pointer_was_shown = input.Pointer_Shown();
  const bool colour = !Monochrome_Display(video);
  if (colour) {
    cursor_col_ = video.Cursor_Col();
    cursor_row_ = video.Cursor_Row();
    cursor_start_ = video.Cursor_Start();
    cursor_end_ = video.Cursor_End();
    cursor_noted_ = true;
    services_.screen.Cursor_Hidden();
  }
  if (!Shown) {
    Window.Draw_Window();
    Take_Size();
    Paint_Rows();
    Shown = true;
  }
  InputEvent e = 0;
  for (;;) {
    Window.Draw_Scroll_Bars(At.Top, At.Total, At.Left, At.Widest);
    e = input.Read_Event();
    int column = input.Mouse_Column();
    int row = input.Mouse_Row();
    Window.Window_Event(e, column, row);
    if (e == event::F10 || e == event::Esc || e == event::Window_Closed) break;
    if (e == event::Window_Resized) {
      Take_Size();
      Paint_Rows();
    } else if (At.Act(e, column, row)) {
      Paint_Rows();
    }
  }
  LastEvent = e;
  // The close icon takes the window away while the button is still down; let go of it here,
  // or the menu underneath would take the same press as a choice.
  if (e == event::Window_Closed) input.Wait_For_Release();
  if (pointer_was_shown)
    input.Show_Pointer();
  else
    input.Hide_Pointer();
  if (colour) {
    video.Set_Cursor_Position(cursor_col_, cursor_row_);
    video.Set_Cursor_Type(cursor_start_, cursor_end_);
  }
}

void View_Text_File(WindowServices& services, std::string_view name, const std::string& directory) {
  const std::optional<std::string> path = Find_In_Directory(name, directory);
  if (!path) return;
  TextViewer viewer(services);
  if (viewer.Load(name, *path) == LoadStatus::Not_Opened) return;
  viewer.Window.Set_Move_Area(Viewer_Move_Area.X1, Viewer_Move_Area.Y1, Viewer_Move_Area.X2,
                              Viewer_Move_Area.Y2);
  viewer.Window.Set_Window_Size(Viewer_Corners.X1, Viewer_Corners.Y1, Viewer_Corners.X2,
                                Viewer_Corners.Y2, 1);
  viewer.Run();
}

void Show_News(WindowServices& services, const std::string& directory) {
  View_Text_File(services, News_File_Name, directory);
}

void Show_Rules(WindowServices& services, const std::string& directory) {
  View_Text_File(services, Rules_File_Name, directory);
}

}  // namespace info
