// The least bytes that can make a change of screen: a lower bound for any program's output,
// computed from two screens of the terminal model, independently of how the program wrote them.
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

std::size_t Least_Bytes(const vt::Screen& before, const vt::Screen& after,
                        Sequences sequences = Sequences::All, Encoding encoding = Encoding::Utf8);

// Cells that look different.
int Changed_Cells(const vt::Screen& before, const vt::Screen& after);

}  // namespace bench
