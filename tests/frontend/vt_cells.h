// What a terminal model's cells should show, for the tests of the programs' output.
#pragma once

#include <optional>
#include <string_view>

#include "vt_model.h"

namespace test {

// A BIOS colour number (blue is 1) as ANSI numbers it (red is 1).
int Ansi(int bios);

// Expects the cells from (column, row), 0-based, to hold `cp437` with `fore` on `back` as the
// model numbers them; a blank's foreground does not show, so it is not looked at. `bold`, when
// given, is expected of every cell that is not blank.
void Expect_Cells(const vt::Screen& s, int column, int row, std::string_view cp437, int fore,
                  int back, const char* what, std::optional<bool> bold = std::nullopt);

}  // namespace test
