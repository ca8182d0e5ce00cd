// The light-bar menu: lays out a MenuRecord, draws it and moves the bar until a topic is chosen.
#pragma once

#include <cstdint>

#include "menu/menu_layout.h"
#include "menu/menu_record.h"
#include "screen/key_reader.h"
#include "screen/text_screen.h"
#include "screen/windows.h"

namespace menu {

class Menu {
 public:
  static constexpr int Mouse_Threshold = 2;

  Menu(screen::TextScreen& screen, screen::Windows& windows, screen::KeyReader& keys)
      : screen_(screen), windows_(windows), keys_(keys) {}

  // The defaults; colours depend on whether the screen is a colour one.
  void Reset_Menu(MenuRecord& record) const;

  // Shows the menu (a copy of `record`) with `pick` highlighted; returns when a topic is chosen
  // (code 0), Esc leaves (code 1) or the key filter ends it (its code). `pick` then holds the
  // chosen or last highlighted topic. With `keep_screen` the screen under the menu comes back.
  void Show_Menu(MenuRecord record, bool keep_screen, std::int16_t& pick, std::int16_t& code);

 private:
  // True when it opened a window of its own, which the menu then closes.
  bool Draw(const MenuLayout& layout, bool keep_screen, int pick);
  void Draw_Topic(const MenuLayout& layout, int n, bool highlighted);
  // The topic a key leads to, and whether the menu ends there (with which code).
  struct Step {
    int topic;
    bool ends = false;
    std::int16_t code = 0;
  };
  Step Act_On(const MenuLayout& layout, screen::KeyCode key, int p) const;

  screen::TextScreen& screen_;
  screen::Windows& windows_;
  screen::KeyReader& keys_;
};

}  // namespace menu
