// The shortest bytes that take the terminal's cursor from one cell to another, among absolute
// and relative moves, CR, LF and BS. Cells are 0-based; a negative `from` column means the
// cursor's place is not known. Moves never scroll: LF is used only to go down from a row above
// the target, and reverse index only to go up from a row below it. With `basic` only the moves
// of ANSI-BBS terminals are used: no reverse index, no absolute column or row alone. With
// `any_margin_rule` only those that mean the same to every reader of such a stream: CUP,
// CUU/CUD/CUF/CUB, and CR LF (then LFs) down to the first column; never a bare CR, LF or BS.
#pragma once

#include <string>

namespace frontend::core {

void Append_Cursor_Move(std::string& out, int from_column, int from_row, int to_column, int to_row,
                        bool basic = false, bool any_margin_rule = false);

// ESC [ row ; column H, 1-based on the wire.
void Append_Cursor_Position(std::string& out, int column, int row);

}  // namespace frontend::core
