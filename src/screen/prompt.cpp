/*
 * Saves the cells the text will cover, draws it, reads one key and puts the cells back.
 */
#include "screen/prompt.h"

#include <algorithm>

namespace screen {

KeyCode Prompt_Line(TextScreen& screen, KeyReader& keys, int x, int y, Colour f, Colour b,
                    std::string_view text) {
  // Last column covered, cut at 80: x = 78 with 5 characters gives 80, not 82. Empty text gives x
  // - 1, so nothing is saved.
  const int x2 = std::min<int>(TextScreen::Columns, x + static_cast<int>(text.size()) - 1);
  AreaBuffer under;
  if (x2 >= x) screen.Save_Area(x, y, x2, y, under);
  screen.Put_Text(x, y, f, b, text);
  const KeyCode key = keys.Read_Key();
  if (x2 >= x) screen.Restore_Area(x, y, x2, y, under);
  return key;
}

}  // namespace screen
