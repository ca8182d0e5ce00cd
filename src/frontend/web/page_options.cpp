/*
 * Reads the page's settings out of the address's query. Page_Options cuts the query at each '&',
 * splits an item at its first '=', and passes the value to Is_On for a switch or to the options
 * code for the memory size. Unknown names are skipped without an error. A refused memory size
 * leaves its reason in `error`, which the caller must look at before starting.
 */
#include "frontend/web/page_options.h"

#include <array>

#include "frontend/options/options.h"

namespace frontend::web {

namespace {

// An empty value is on, which is how a bare `quiet` works. Case counts: `no` is off but `No` is
// on.
bool Is_On(std::string_view value) {
  constexpr std::array<std::string_view, 4> off = {"0", "no", "off", "false"};
  for (const std::string_view o : off)
    if (value == o) return false;
  return true;
}

}  // namespace

std::string Page_Settings_Help() {
  return "The page takes ?quiet (no sound), ?8-dot (characters 8 pixels wide) and "
         "?free-memory=KIB (a whole number from " +
         std::to_string(options::Least_Free_Memory_KiB) + " to " +
         std::to_string(options::Most_Free_Memory_KiB) + "), joined with &.";
}

PageOptions Page_Options(std::string_view query) {
  PageOptions page;
  if (query.starts_with('?')) query.remove_prefix(1);
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view item = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    const std::size_t eq = item.find('=');
    const std::string_view name = item.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? "" : item.substr(eq + 1);
    if (name == "quiet") {
      page.quiet = Is_On(value);
    } else if (name == "8-dot") {
      page.eight_dot = Is_On(value);
    } else if (name == "free-memory") {
      // A repeated setting replaces the earlier value, while `error` keeps the first refusal.
      page.free_memory_bytes = options::Free_Memory_Bytes(value);
      if (!page.free_memory_bytes && page.error.empty())
        page.error = "free-memory takes a whole number of KiB from " +
                     std::to_string(options::Least_Free_Memory_KiB) + " to " +
                     std::to_string(options::Most_Free_Memory_KiB) + ", not '" +
                     std::string(value) + "'";
    }
  }
  return page;
}

}  // namespace frontend::web
