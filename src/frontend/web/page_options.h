// The web page's settings, from its address: `?quiet` starts the program silent, `?8-dot` draws
// characters 8 pixels wide instead of 9, `?free-memory=KIB` gives the PC that much free memory,
// as the command line's options of those names do. Other parameters are left to whoever links
// to the page.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace frontend::web {

struct PageOptions {
  bool quiet = false;
  bool eight_dot = false;
  std::optional<std::size_t> free_memory_bytes;
  // Why the address cannot be taken, for the page to say instead of starting; empty when it can.
  std::string error;
};

// What the address may hold, said to the applicant beside a setting it refused.
std::string Page_Settings_Help();

// `query` is the address's part from the `?` on (the `?` may be left out). A setting given as
// `name=0`, `=no`, `=off` or `=false` is off; given alone or with any other value, on.
PageOptions Page_Options(std::string_view query);

}  // namespace frontend::web
