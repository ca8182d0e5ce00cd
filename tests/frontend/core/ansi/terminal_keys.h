// The keys the terminal front-end makes of the bytes a terminal sends for a key: what the other
// front-ends' key tests compare their keys against.
#pragma once

#include <chrono>
#include <string_view>
#include <variant>
#include <vector>

#include "frontend/core/ansi/key_decoder.h"

namespace test {

inline std::vector<frontend::core::KeyEvent> Keys_From_Terminal(std::string_view bytes) {
  using namespace std::chrono_literals;
  frontend::core::KeyDecoder decoder(true);
  std::vector<frontend::core::InputEvent> events;
  decoder.Feed(bytes, 0s, events);
  decoder.Expire(1s, events);
  std::vector<frontend::core::KeyEvent> keys;
  for (const auto& e : events)
    if (const auto* k = std::get_if<frontend::core::KeyEvent>(&e)) keys.push_back(*k);
  return keys;
}

}  // namespace test
