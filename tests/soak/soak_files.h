// The news and rules files the soak puts beside the program: missing, empty, a few lines,
// random bytes, or far more text than the memory holds.
#pragma once

#include <filesystem>
#include <random>
#include <set>
#include <string>

namespace soak {

// Writes (or removes) the two files in `directory` for the next session; returns the names
// that are there now.
std::set<std::string> Place_Text_Files(const std::filesystem::path& directory,
                                       std::mt19937_64& random);

}  // namespace soak
