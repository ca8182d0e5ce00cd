// Everything a light-bar menu needs: topics, their layout, colours and key behaviour.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "screen/key_codes.h"

namespace menu {

inline constexpr int Max_Topics = 30;
inline constexpr std::size_t Topic_Length = 40;
inline constexpr std::size_t Title_Length = 40;

enum KeyPrefixStyle : std::uint8_t {
  No_Prefix = 0,
  Number_Prefix = 1,
  Letter_Prefix = 2,
  Function_Key_Prefix = 3,
  Capital_Letter_Prefix = 4,
};

// Sees every key before the menu acts on it; setting the key to 0 ends the menu with `code`.
using KeyFilterProc =
    std::function<void(screen::KeyCode& key, std::int16_t topic, std::int16_t& code)>;

struct MenuRecord {
  std::string Title1;
  std::string Title2;
  std::array<std::string, Max_Topics> Topics;  // Topics[0] is topic 1
  std::int16_t TopicCount = 0;
  std::uint8_t TopicsPerRow = 1;
  std::uint8_t KeyPrefix = Number_Prefix;
  std::uint8_t Column = 0;  // 0 = centred
  std::uint8_t Row = 0;     // 0 = centred
  std::uint8_t FrameStyle = 5;
  std::uint8_t BarFore = 15;
  std::uint8_t BarBack = 4;
  std::uint8_t TextFore = 7;
  std::uint8_t TextBack = 1;
  std::uint8_t MarkFore = 12;
  std::uint8_t SideGap = 5;
  bool EscLeaves = true;
  KeyFilterProc KeyFilter;

  // Stores a topic text, cut to the topic length (n counts from 1).
  void Set_Topic(int n, std::string_view text);
  void Set_Title1(std::string_view text);
  void Set_Title2(std::string_view text);
};

}  // namespace menu
