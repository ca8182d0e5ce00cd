// The news and rules viewer: a text file of the current directory in a scrolling window in the
// middle of the screen, titled with the file's name, browsed with the keys and the scroll bars
// until F10, Esc or the close icon.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "info/input_events.h"
#include "info/popup_window.h"
#include "info/scroll_window.h"
#include "info/text_file.h"
#include "info/text_list.h"
#include "info/text_scroll.h"

namespace info {

inline constexpr std::string_view News_File_Name = "VKCNEWS.NOT";
inline constexpr std::string_view Rules_File_Name = "VKCRULES.NOT";

class TextViewer {
 public:
  // A scroll window with both bars, at the first line and column, with nothing loaded.
  explicit TextViewer(WindowServices& services);
  // Frees the viewer: removes the window if it is still drawn and releases the lines.
  ~TextViewer();
  TextViewer(const TextViewer&) = delete;
  TextViewer& operator=(const TextViewer&) = delete;

  // Reads the file at `path`; the window's title becomes `name`, character for character.
  LoadStatus Load(std::string_view name, const std::string& path);
  // Draws the window and browses until F10, Esc or the close icon.
  void Run();

  ScrollWindow Window;
  TextScroll At;  // Top, Total, Left, Widest, Rows and Columns
  bool Shown = false;
  bool Loaded = false;
  InputEvent LastEvent = 0;
  std::unique_ptr<TextList> Lines;

 private:
  // Rows and Columns from the window's corners.
  void Take_Size();
  void Paint_Rows();

  WindowServices& services_;
  // The text cursor as the browse loop found it.
  int cursor_col_ = 0, cursor_row_ = 0;
  std::uint8_t cursor_start_ = 0, cursor_end_ = 0;
  bool cursor_noted_ = false;
};

// The whole viewer for one file name in `directory`: nothing happens when no such file exists or
// it cannot be read.
void View_Text_File(WindowServices& services, std::string_view name,
                    const std::string& directory = ".");
void Show_News(WindowServices& services, const std::string& directory = ".");
void Show_Rules(WindowServices& services, const std::string& directory = ".");

}  // namespace info
