/*
 * Draws a light-bar menu and turns keys into moves of the bar until a topic is chosen, the user
 * leaves or the key filter stops it. Show_Menu works from the adjusted copy that Lay_Out_Menu
 * returns, so drawing and key handling agree on the topic count and prefix style. Draw paints the
 * whole box once; after that Act_On only computes a Step for each key, and Show_Menu repaints just
 * the topics the bar leaves and enters.
 */
#include "menu/menu.h"

#include "screen/key_codes.h"

namespace menu {

namespace {

char First_Capital(const std::string& text) {
  for (char ch : text)
    if (ch >= 'A' && ch <= 'Z') return ch;
  return 0;
}

screen::KeyCode Upper(screen::KeyCode k) {
  return (k >= 'a' && k <= 'z') ? static_cast<screen::KeyCode>(k - 'a' + 'A') : k;
}

}  // namespace

// Lay_Out_Menu raises a TopicCount of 0 to 1, so topic 1 is cleared to keep an old text from
// showing. The other topics keep their texts until the caller replaces them.
void Menu::Reset_Menu(MenuRecord& r) const {
  const bool colour = screen_.Is_Colour();
  r.Title1.clear();
  r.Title2.clear();
  r.Topics[0].clear();
  r.TopicCount = 0;
  r.TopicsPerRow = 1;
  r.KeyPrefix = Number_Prefix;
  r.Column = 0;
  r.Row = 0;
  r.FrameStyle = 5;
  r.BarFore = 15;
  r.BarBack = colour ? 4 : 0;
  r.TextFore = 7;
  r.TextBack = colour ? 1 : 0;
  r.MarkFore = colour ? 12 : 15;
  r.SideGap = 5;
  r.EscLeaves = true;
  r.KeyFilter = nullptr;
}

void Menu::Draw_Topic(const MenuLayout& layout, int n, bool highlighted) {
  const MenuRecord& r = layout.record;
  const int x = layout.Topic_Column(n);
  const int y = layout.Topic_Row(n);
  const std::string& topic = r.Topics[n - 1];
  if (highlighted) {
    screen_.Put_Text(x, y, r.BarFore, r.BarBack, topic);
    screen_.Put_Cell(x - 1, y, 16, screen::Attribute(r.MarkFore, r.BarBack));
    return;
  }
  screen_.Put_Text(x, y, r.TextFore, r.TextBack, topic);
  screen_.Put_Cell(x - 1, y, ' ', screen::Attribute(r.TextFore, r.TextBack));
  if (r.KeyPrefix == Capital_Letter_Prefix) {
    // The same letter First_Capital finds, so the one picked out in BarFore is the one Act_On
    // answers to.
    const auto at = topic.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    if (at != std::string::npos)
      screen_.Put_Cell(x + static_cast<int>(at), y, static_cast<std::uint8_t>(topic[at]),
                       screen::Attribute(r.BarFore, r.TextBack));
  }
}

bool Menu::Draw(const MenuLayout& layout, bool keep_screen, int pick) {
  const MenuRecord& r = layout.record;
  const int x1 = r.Column, y1 = r.Row, x2 = layout.x2, y2 = layout.y2;
  const int style = r.FrameStyle;
  bool opened = false;
  if (keep_screen) {
    opened = windows_.Open_Window(x1, y1, x2, y2, r.TextFore, r.TextBack, r.FrameStyle);
  } else {
    screen_.Clear_Area(x1, y1, x2, y2, r.TextFore, r.TextBack);
    // The shadow falls to the left and below, so it needs a free column at x1 - 1. Its row y2 + 1
    // stays on the screen because the layout ends these styles one row early: a box of height 25
    // has y2 = 24.
    if (style >= 5 && x1 > 1) {
      const std::uint8_t shadow = screen::Attribute(r.TextFore, 0);
      for (int y = y1 + 1; y <= y2 + 1; ++y) screen_.Put_Cell(x1 - 1, y, ' ', shadow);
      for (int x = x1; x < x1 + (x2 - x1 - 1); ++x) screen_.Put_Cell(x, y2 + 1, ' ', shadow);
    }
  }

  if (style >= 1 && style <= 4) {
    screen_.Draw_Frame(x1, y1, x2, y2, r.MarkFore, r.TextBack, static_cast<std::uint8_t>(style));
  } else if (style == 5) {
    const std::uint8_t attr = screen::Attribute(r.MarkFore, r.TextBack);
    for (int x = x1; x <= x2; ++x) screen_.Put_Cell(x, y1, 223, attr);
    for (int x = x1; x <= x2; ++x) screen_.Put_Cell(x, y1 + layout.heading_rows - 1, 196, attr);
  } else if (style >= 6) {
    screen_.Draw_Frame(x1, y1, x2, y2, r.MarkFore, r.TextBack,
                       static_cast<std::uint8_t>(style - 5));
  }

  const int title_row = y1 + (style > 0);
  if (!r.Title1.empty()) screen_.Put_Centred(x1, x2, title_row, r.BarFore, r.TextBack, r.Title1);
  if (!r.Title2.empty()) {
    // In styles other than 5 a single title gives heading_rows 2, so a lone Title2 takes the first
    // title row; with both titles it is 3 and Title2 goes one row lower.
    const int row = layout.heading_rows == 2 ? title_row : title_row + 1;
    screen_.Put_Centred(x1, x2, row, r.BarFore, r.TextBack, r.Title2);
  }

  for (int n = 1; n <= r.TopicCount; ++n) Draw_Topic(layout, n, false);
  Draw_Topic(layout, pick, true);
  return opened;
}

Menu::Step Menu::Act_On(const MenuLayout& layout, screen::KeyCode key, int p) const {
  namespace k = screen::key;
  const MenuRecord& r = layout.record;
  const int n_topics = r.TopicCount;
  const int per_row = r.TopicsPerRow;
  const screen::KeyCode upper = Upper(key);
  const auto choose = [](int topic) { return Step{topic, true, 0}; };

  switch (upper) {
    case k::Enter:
    case k::Mouse_Left_Button:
      return choose(p);
    case k::Esc:
    case k::Mouse_Right_Button:
      if (r.EscLeaves) return Step{p, true, 1};
      // With EscLeaves off the menu stays open and the bar jumps to the last topic.
      return Step{n_topics};
    case k::Space:
    case k::Right:
      return Step{p + 1 > n_topics ? 1 : p + 1};
    case k::Left:
      return Step{p - 1 < 1 ? n_topics : p - 1};
    case k::Down: {
      // Past the bottom the bar goes to the top of the next column: with 7 topics, 3 per row,
      // topic 5 gives down = 8, and 8 % 3 + 1 = 3.
      const int down = p + per_row;
      if (down <= n_topics) return Step{down};
      // With fewer topics than columns the next column may not exist: back to the first.
      const int next_column = down % per_row + 1;
      return Step{next_column <= n_topics ? next_column : 1};
    }
    case k::Up: {
      if (p - per_row >= 1) return Step{p - per_row};
      // From the top row the bar goes to the bottom of the column before. With 7 topics, 3 per
      // row, topic 2 gives q = 4 and then 7; topic 3 gives q = 5, and as 8 is too high it stays at
      // 5.
      const int q = p + per_row * (n_topics / per_row) - per_row - 1;
      const int up = q + per_row <= n_topics ? q + per_row : q;
      // Likewise, up from the very first topic of a single short row goes to its last.
      return Step{up >= 1 ? up : n_topics};
    }
    case k::Home:
      return Step{1};
    case k::End:
      return Step{n_topics};
    case k::Mouse_Up:
      // Vertical mouse steps hold the bar at the edge, where the arrow keys would wrap.
      return Step{p - per_row > 0 ? p - per_row : p};
    case k::Mouse_Down:
      return Step{p + per_row <= n_topics ? p + per_row : p};
    case k::Mouse_Left:
      return Step{(p - 1 > 0 && p % per_row != 1) ? p - 1 : p};
    case k::Mouse_Right:
      return Step{(p + 1 <= n_topics && p % per_row != 0) ? p + 1 : p};
    default:
      break;
  }

  if (upper >= '0' && upper <= '9' &&
      (r.KeyPrefix == Number_Prefix || r.KeyPrefix == Function_Key_Prefix)) {
    const int d = upper - '0';
    if (d >= 1 && d <= n_topics) return choose(d);
  }
  if (upper >= 'A' && upper <= 'Z') {
    if (r.KeyPrefix == Letter_Prefix) {
      const int letter = upper - 'A' + 1;
      if (letter <= n_topics) return choose(letter);
    } else if (r.KeyPrefix == Capital_Letter_Prefix) {
      // The search starts at the highlighted topic and wraps round, so among topics sharing a
      // capital the current one wins, then the nearest after it.
      for (int i = 0, t = p; i < n_topics; ++i, t = t % n_topics + 1)
        if (First_Capital(r.Topics[t - 1]) == static_cast<char>(upper)) return choose(t);
    }
  }
  if (upper >= k::F1 && upper <= k::F10 && r.KeyPrefix == Function_Key_Prefix) {
    const int f = upper - k::F1 + 1;
    if (f <= n_topics) return choose(f);
  }
  return Step{p};
}

void Menu::Show_Menu(MenuRecord record, bool keep_screen, std::int16_t& pick, std::int16_t& code) {
  const MenuLayout layout = Lay_Out_Menu(std::move(record));
  const int n_topics = layout.record.TopicCount;
  int p = (pick >= 1 && pick <= n_topics) ? pick : 1;
  code = 0;
  const bool opened = Draw(layout, keep_screen, p);

  keys_.Set_Mouse_Threshold(Mouse_Threshold);
  const screen::CursorState cursor = screen_.Read_Cursor();
  screen_.Cursor_Hidden();

  for (;;) {
    screen::KeyCode key = keys_.Read_Key();
    // The filter may change the key as well as the code. A code it sets survives only if the key
    // becomes 0; otherwise a key that ends the menu overwrites it.
    if (layout.record.KeyFilter) layout.record.KeyFilter(key, static_cast<std::int16_t>(p), code);
    if (key == 0) break;
    const Step step = Act_On(layout, key, p);
    if (step.topic != p) {
      Draw_Topic(layout, p, false);
      Draw_Topic(layout, step.topic, true);
      p = step.topic;
    }
    if (step.ends) {
      code = step.code;
      break;
    }
  }

  screen_.Set_Cursor_Shape(cursor.top, cursor.bottom);
  // Close only a window that Draw opened; otherwise this could close one belonging to someone
  // else.
  if (opened) windows_.Close_Window();
  pick = static_cast<std::int16_t>(p);
}

}  // namespace menu
