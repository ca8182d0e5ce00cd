#include "info/message_box.h"

#include <algorithm>
#include <cstring>

#include "info/push_button.h"
#include "pc/machine.h"
#include "text/bounded.h"

namespace info {

namespace {

// Frame rows a style takes: none without a frame, three for the style with a title bar.
int Frame_Rows(std::uint8_t style) {
  if (style == 0) return 0;
  if (style == 6) return 3;
  return 2;
}

}  // namespace

MessageBox::MessageBox(WindowServices& services) : services_(services) {}

MessageBox::~MessageBox() {
  Box_Free();
}

void MessageBox::Box_Init(std::uint8_t style, std::string_view title) {
  Box_Free();
  Style = style;
  ButtonRows = 1;
  MinWidth = 10;
  ItemCount = 0;
  ButtonText = Default_Button_Text;
  ButtonKey = Default_Button_Key;
  window_.emplace(services_);
  window_->Set_Window_Title(title);
  Width = static_cast<int>(window_->Title.size()) + 10;
}

void MessageBox::Box_Set_Button(std::string_view text, InputEvent key) {
  ButtonText = text::Cut(text, Max_Button_Text);
  ButtonKey = key;
}

void MessageBox::Box_Add_Line(std::string_view text) {
  if (lines_.size() >= Max_Lines) return;
  const std::string_view kept = text.substr(0, Max_Line_Length);
  std::unique_ptr<char[]> block;
  // A line the free memory has no room for is kept without its text, as an empty line.
  if (!kept.empty() && services_.machine.heap().Allocate(kept.size() + 1)) {
    block = std::make_unique<char[]>(kept.size() + 1);
    block[0] = static_cast<char>(kept.size());
    std::memcpy(block.get() + 1, kept.data(), kept.size());
  }
  lines_.push_back(std::move(block));
  LineCount = static_cast<std::uint8_t>(lines_.size());
}

std::string_view MessageBox::Line(std::size_t n) const {
  if (n < 1 || n > lines_.size() || !lines_[n - 1]) return {};
  const char* block = lines_[n - 1].get();
  return {block + 1, static_cast<std::uint8_t>(block[0])};
}

void MessageBox::Box_Free() {
  for (const auto& block : lines_)
    if (block) services_.machine.heap().Release(static_cast<std::uint8_t>(block[0]) + 1u);
  lines_.clear();
  LineCount = 0;
}

void MessageBox::Add_Item(InputItem& item) {
  if (ItemCount < Max_Items) Items[ItemCount++] = &item;
}

void MessageBox::Size_And_Place() {
  MinWidth = static_cast<int>(ButtonText.size()) + 4;
  for (std::size_t n = 1; n <= lines_.size(); ++n)
    Width = std::max(Width, static_cast<int>(Line(n).size()));
  if (Width < MinWidth) {
    Width = MinWidth;
  } else if (Width > screen::TextScreen::Columns) {
    Width = 76;  // what a line too long for the screen leaves; it is not cut
  }
  if (Style != 0) Width += 2;
  // The halves truncate: odd free space puts the box one cell nearer the top-left corner.
  const int x1 = (screen::TextScreen::Columns - Width) / 2;
  const int x2 = x1 + Width - 1;
  const int height = LineCount + Frame_Rows(Style) + ButtonRows + 1;
  const int y1 = (PopupWindow::Screen_Rows() - height) / 2;
  const int y2 = y1 + height - 1;
  window_->Set_Window_Size(static_cast<std::uint8_t>(x1), static_cast<std::uint8_t>(y1),
                           static_cast<std::uint8_t>(x2), static_cast<std::uint8_t>(y2), Style);
}

void MessageBox::Write_Lines() {
  screen::TextScreen& screen = services_.screen;
  // Only the characters change: the interior keeps its colours.
  for (std::size_t n = 1; n <= lines_.size(); ++n) {
    const std::string_view line = Line(n);
    const int y = window_->Y1 + static_cast<int>(n);
    for (std::size_t i = 0; i < line.size(); ++i) {
      const int x = window_->X1 + 1 + static_cast<int>(i);
      screen.Put_Cell(x, y, static_cast<std::uint8_t>(line[i]), screen.Attr_At(x, y));
    }
  }
}

InputItem* MessageBox::Focused_Item() const {
  for (std::size_t i = 0; i < ItemCount; ++i)
    if (Items[i]->Focusable()) return Items[i];
  return nullptr;
}

std::uint8_t MessageBox::Wait_For_Answer() {
  InputReader& input = services_.input;
  for (;;) {
    InputEvent e = input.Read_Event();
    int column = input.Mouse_Column();
    int row = input.Mouse_Row();
    // The window moves itself (move key, drag by the top line) and takes its close mark.
    window_->Window_Event(e, column, row);
    if (e == event::Window_Closed) return Closed_By_Icon;
    if (e == event::Window_Moved || (window_->Movable && e == window_->MoveKey)) continue;

    // The click's cell in the interior: (1,1) is the top-left inner cell.
    int x = column - window_->X1;
    int y = row - window_->Y1;
    if (e > event::Window_Closed || column < window_->X1 || row < window_->Y1) x = y = 0;

    for (std::size_t i = 0; i < ItemCount; ++i)
      if (Items[i]->Key() != 0 && Items[i]->Key() == e) return Closed;
    if (e == event::Left_Button) {
      for (std::size_t i = 0; i < ItemCount; ++i) {
        if (Items[i]->Contains(x, y)) {
          services_.screen.Wait_Ms(Click_Pause_Ms);
          return Closed;
        }
      }
    }
    if (e == event::Enter && Focused_Item()) return Closed;
  }
}

std::uint8_t MessageBox::Box_Show() {
  if (!window_) return 0;
  Size_And_Place();

  const auto button_length = static_cast<int>(ButtonText.size());
  PushButton button(services_, *window_, ButtonText, (Width - button_length + 1) / 2, LineCount + 1,
                    ButtonKey);
  KeyItem esc(event::Esc);
  const std::uint8_t items_before = ItemCount;
  Add_Item(button);
  Add_Item(esc);

  window_->Draw_Window();
  Write_Lines();
  InputItem* focused = Focused_Item();
  for (std::size_t i = 0; i < ItemCount; ++i) Items[i]->Draw(Items[i] == focused);
  // The box answers the mouse, so the pointer shows while it is up.
  services_.input.Show_Pointer();

  const std::uint8_t result = Wait_For_Answer();
  if (result == Closed && focused) focused->Draw(false);
  services_.input.Wait_For_Release();
  services_.screen.Wait_Ms(Close_Pause_Ms);
  window_->Remove_Window();

  // The two items live only while the box is shown.
  ItemCount = items_before;
  window_.reset();
  return result;
}

}  // namespace info
