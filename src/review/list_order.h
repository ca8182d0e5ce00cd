// The orders of the review list: newest first, or by kind (in the menu's order) or by handle
// (letters in either case alike), newest first within each.
#pragma once

#include <vector>

#include "review/application_folder.h"

namespace review {

enum class SortKey { Date, Kind, Handle };

// The indices of `applications` in that order.
std::vector<int> Sorted(const std::vector<Application>& applications, SortKey key);

}  // namespace review
