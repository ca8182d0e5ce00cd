// A file named in any case, as DOS names are: the name itself when it is there, otherwise the
// smallest of the names that differ from it only in case, so that the choice never depends on
// the order a folder lists its entries in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

// The entry's name (not its path) in `directory`; none when no entry matches.
std::optional<std::string> Find_Ignoring_Case(const std::string& directory, std::string_view name);

}  // namespace host
