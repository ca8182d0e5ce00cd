// The shortest bytes that take the terminal's cursor from one cell to another, among absolute
// and relative moves, CR, LF and BS. Cells are 0-based; a negative `from` column means the
// cursor's place is not known. Moves never scroll: LF is used only to go down from a row above
// the target, and reverse index only to go up from a row below it. With `basic` only the moves
// of ANSI-BBS terminals are used: no reverse index, no absolute column or row alone.
#pragma once

#include <string>

namespace frontend::core {

void Append_Cursor_Move(std::string& out, int from_column, int from_row, int to_column, int to_row,
                        bool basic = false);

// ESC [ row ; column H, 1-based on the wire.
void Append_Cursor_Position(std::string& out, int column, int row);

}  // namespace frontend::core
