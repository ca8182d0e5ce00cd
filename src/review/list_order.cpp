/*
 * Sorts by building a list of indices and leaving the applications where they are, so an index
 * keeps naming the same file under each sort key. Handles are folded once before the sort, not at
 * each comparison.
 */
#include "review/list_order.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "text/ascii_case.h"

namespace review {

namespace {

// Blanks before a handle count for nothing, as in its file name.
std::string Folded(std::string_view s) {
  // For an empty or all-blank handle the search gives npos; taking the size instead makes substr
  // return an empty string rather than throw.
  return text::Ascii_Lower(s.substr(std::min(s.find_first_not_of(' '), s.size())));
}

}  // namespace

std::vector<int> Sorted(const std::vector<Application>& applications, SortKey key) {
  std::vector<int> order(applications.size());
  std::iota(order.begin(), order.end(), 0);
  std::vector<std::string> handles;
  if (key == SortKey::Handle) {
    handles.reserve(applications.size());
    for (const Application& app : applications) handles.push_back(Folded(app.Handle()));
  }
  const auto newer = [&](int a, int b) {
    const FileTime& ta = applications[static_cast<std::size_t>(a)].modified;
    const FileTime& tb = applications[static_cast<std::size_t>(b)].modified;
    if (ta != tb) return ta > tb;
    // Equal times fall back to the index, so no two entries tie and the result is repeatable
    // although std::sort is not stable.
    return a < b;
  };
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    const Application& x = applications[static_cast<std::size_t>(a)];
    const Application& y = applications[static_cast<std::size_t>(b)];
    // Kinds compare by their enumerator values, so the order of the enum is the order of the list.
    if (key == SortKey::Kind && x.form->kind != y.form->kind) return x.form->kind < y.form->kind;
    if (key == SortKey::Handle) {
      const std::string& hx = handles[static_cast<std::size_t>(a)];
      const std::string& hy = handles[static_cast<std::size_t>(b)];
      if (hx != hy) return hx < hy;
    }
    return newer(a, b);
  });
  return order;
}

}  // namespace review
