// The application kinds, numbered in the main menu's order.
#pragma once

#include <cstdint>

namespace forms {

enum class ApplicationKind : std::int16_t {
  Coder = 1,
  Courier = 2,
  Member = 3,
  PaySite = 4,
  Distro = 5,
  HqBoard = 6,
};

}  // namespace forms
