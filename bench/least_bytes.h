// What a change of screen costs at least, from two screens of the terminal model, independently
// of how a program wrote them: the fewest bytes a search finds, and a bound that no program can go
// under (the search tries many ways but not all, so a program may beat it).
#pragma once

#include <cstddef>

#include "vt_model.h"

namespace bench {

// Whether two cells look the same: a blank shows only its background.
bool Looks_Same(const vt::Cell& a, const vt::Cell& b);

// All: every sequence the search knows (see least_bytes.cpp). Printing: every changed cell printed,
// without REP and without erasing, for comparison with programs that draw that way.
enum class Sequences { All, Printing };

// How characters go to the terminal: UTF-8, or one code page 437 byte each.
enum class Encoding { Utf8, Cp437 };

// The fewest bytes the search finds (see least_bytes.cpp).
std::size_t Least_Bytes(const vt::Screen& before, const vt::Screen& after,
                        Sequences sequences = Sequences::All, Encoding encoding = Encoding::Utf8);

// Bytes no program can make the change in with printing, REP, SGR, cursor moves and erasing
// (not scrolling, inserting or deleting, which move what is there): see least_bytes.cpp.
std::size_t Lower_Bound(const vt::Screen& before, const vt::Screen& after,
                        Encoding encoding = Encoding::Utf8);

// Cells that look different.
int Changed_Cells(const vt::Screen& before, const vt::Screen& after);

}  // namespace bench
