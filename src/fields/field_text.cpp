/*
 * Edits the text of one field while keeping two cursor values in step: Cursor_Pos counts input
 * positions, Cursor_Col is the screen column after the mask's literals are counted in. Moves
 * change the position first and derive the column from it. Typing goes the other way and reads the
 * mask at the column, so a stale column would apply the wrong marker.
 */
#include "fields/field_text.h"

#include <algorithm>

#include "fields/mask.h"

namespace fields {

namespace {

int Text_Length(const InputField& f) {
  return static_cast<int>(f.text.size());
}

void Set_Column(InputField& f, int mask_index) {
  // Mask index 1 lands on X. With X 10 and mask "(###) ###", position 4 has mask index 7, hence
  // column 16.
  f.Cursor_Col = static_cast<std::uint8_t>(f.X - 1 + mask_index);
}

// The mask character under the cursor, 0 when the cursor stands on no mask position.
char Marker_Under_Cursor(const InputField& f) {
  const int at = f.Cursor_Col - f.X + 1;
  if (at < 1 || at > static_cast<int>(f.mask.size())) return 0;
  return f.mask[at - 1];
}

}  // namespace

void Place_Cursor_At_End(InputField& f) {
  const int length = Text_Length(f);
  // Position 1 at least, even for a mask without input positions.
  f.Cursor_Pos =
      length == 0 ? 1
                  : static_cast<std::uint8_t>(std::max(1, std::min<int>(length + 1, f.Input_Len)));
  // A full text has no next marker, so the search starts at the mask's end and steps back over
  // literals: "##-" holding "12" gives 2, not 3.
  int m =
      length >= f.Input_Len ? static_cast<int>(f.mask.size()) : Marker_Index(f.mask, length + 1);
  while (m > 0 && !Is_Marker(f.mask[m - 1])) --m;
  Set_Column(f, m);
}

void Cursor_Right(InputField& f) {
  if (f.Cursor_Pos > Text_Length(f) || f.Cursor_Pos >= f.Input_Len) return;
  ++f.Cursor_Pos;
  Set_Column(f, Marker_Index(f.mask, f.Cursor_Pos));
}

void Cursor_Left(InputField& f) {
  if (f.Cursor_Pos <= 1) return;
  --f.Cursor_Pos;
  Set_Column(f, Marker_Index(f.mask, f.Cursor_Pos));
}

void Cursor_Home(InputField& f) {
  while (f.Cursor_Pos > 1) Cursor_Left(f);
}

void Delete_Char(InputField& f) {
  if (f.Cursor_Pos <= Text_Length(f)) f.text.erase(f.Cursor_Pos - 1, 1);
}

void Back_Space(InputField& f) {
  if (f.Cursor_Pos <= 1) return;
  Cursor_Left(f);
  // The cursor has already moved, so this removes the character it stepped onto: "abc" at position
  // 3 becomes "ac".
  Delete_Char(f);
}

bool Type_Char(InputField& f, std::uint8_t c, bool insert_mode) {
  const char marker = Marker_Under_Cursor(f);
  // Convert before testing, so that the character tested is the one stored.
  c = Marker_Change(marker, c);
  if (!Marker_Accepts(marker, c)) return false;
  const auto ch = static_cast<char>(c);
  const std::size_t at = f.Cursor_Pos - 1;
  if (insert_mode) {
    if (Text_Length(f) < f.Input_Len) {
      f.text.insert(std::min(at, f.text.size()), 1, ch);
      // The text must grow first, because Cursor_Right stops one past its end.
      Cursor_Right(f);
    } else if (f.Input_Len == 1) {
      // A full one-position field takes the new character in place of the old, even in insert
      // mode.
      f.text.assign(1, ch);
    } else {
      return false;
    }
    return true;
  }
  if (at < f.text.size())
    f.text[at] = ch;
  else
    f.text.push_back(ch);
  Cursor_Right(f);
  return true;
}

}  // namespace fields
