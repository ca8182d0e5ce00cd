// The least bytes that describe a change of screen: for each run of changed cells one shortest
// cursor move, the SGR that sets what differs from the pen in use, and the characters as UTF-8;
// then the cursor to where it ends up. A measuring stick for any program's output, computed from
// two screens of the terminal model, independently of how the program wrote them.
#pragma once

#include <cstddef>

#include "vt_model.h"

namespace bench {

// Whether two cells look the same: a blank shows only its background.
bool Looks_Same(const vt::Cell& a, const vt::Cell& b);

std::size_t Least_Bytes(const vt::Screen& before, const vt::Screen& after);

// Cells that look different.
int Changed_Cells(const vt::Screen& before, const vt::Screen& after);

}  // namespace bench
