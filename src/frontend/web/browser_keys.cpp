#include "frontend/web/browser_keys.h"

#include <array>
#include <utility>

#include "frontend/core/loop/bios_keys.h"
#include "text/cp437.h"

namespace frontend::web {

namespace {

using core::NamedKey;
namespace m = browser_modifier;

constexpr std::array<std::pair<std::string_view, NamedKey>, 14> Named_Keys = {{
    {"Home", NamedKey::Home},
    {"ArrowUp", NamedKey::Up},
    {"PageUp", NamedKey::PgUp},
    {"ArrowLeft", NamedKey::Left},
    {"ArrowRight", NamedKey::Right},
    {"End", NamedKey::End},
    {"ArrowDown", NamedKey::Down},
    {"PageDown", NamedKey::PgDn},
    {"Insert", NamedKey::Ins},
    {"Delete", NamedKey::Del},
    {"Tab", NamedKey::Tab},
    {"Enter", NamedKey::Enter},
    {"Escape", NamedKey::Esc},
    {"Backspace", NamedKey::BackSpace},
}};

// The punctuation keys of a US keyboard, by their `code`.
constexpr std::array<std::pair<std::string_view, char>, 12> Us_Punctuation = {{
    {"Minus", '-'},
    {"Equal", '='},
    {"BracketLeft", '['},
    {"BracketRight", ']'},
    {"Backslash", '\\'},
    {"Semicolon", ';'},
    {"Quote", '\''},
    {"Backquote", '`'},
    {"Comma", ','},
    {"Period", '.'},
    {"Slash", '/'},
    {"Space", ' '},
}};

// What the key at `code` types on a US keyboard without Shift; none for other keys.
std::optional<char> Us_Character(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<char>(code[3] - 'A' + 'a');
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
    return code[5];
  for (const auto& [name, c] : Us_Punctuation)
    if (name == code) return c;
  return std::nullopt;
}

// The one character `key` holds; none for a name ("Shift", "Dead", "Unidentified").
std::optional<char32_t> Single_Character(std::string_view key) {
  if (key.empty()) return std::nullopt;
  std::size_t at = 0;
  const char32_t c = text::Decode_Utf8(key, at);
  if (at != key.size()) return std::nullopt;
  return c;
}

std::optional<int> Function_Number(std::string_view key) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return std::nullopt;
  int n = 0;
  for (const char c : key.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > 12) return std::nullopt;
  return n;
}

}  // namespace

std::optional<core::KeyEvent> Key_Of_Browser(std::string_view code, std::string_view key,
                                             unsigned modifiers) {
  if (modifiers & m::Meta) return std::nullopt;
  const unsigned held = modifiers & (m::Shift | m::Alt | m::Ctrl);
  for (const auto& [name, named] : Named_Keys)
    if (name == key) return core::Bios_Key(named, held);
  if (const auto n = Function_Number(key)) {
    if (*n >= 11) return std::nullopt;
    return core::Function_Key(*n, held);
  }
  const auto c = Single_Character(key);
  if (!c || *c < 0x20 || *c == 0x7F) return std::nullopt;
  if (modifiers & m::Alt_Graph) return core::Character_Key(*c, held & m::Shift);
  if (!(held & (m::Alt | m::Ctrl))) return core::Character_Key(*c, held);
  // With Ctrl or Alt the key counts by the character it types without them, which a layout
  // keeps in `key`; one that Alt changed into another character counts by its place.
  if (*c < 0x7F) return core::Character_Key(*c, held);
  if (const auto us = Us_Character(code))
    return core::Character_Key(static_cast<char32_t>(*us), held);
  return std::nullopt;
}

}  // namespace frontend::web
