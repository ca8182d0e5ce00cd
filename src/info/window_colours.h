// The look every pop-up window gets at creation: its colours on a colour or a monochrome
// display, the shadow, the scroll-bar characters and the single-line frame.
#pragma once

#include <cstdint>

namespace pc {
class Video;
}

namespace info {

struct WindowColours {
  std::uint8_t BorderColour;  // frame, scroll bars, icon brackets
  std::uint8_t TitleColour;
  std::uint8_t BodyColour;  // interior
  std::uint8_t IconColour;  // close and zoom marks
};

inline constexpr WindowColours Colour_Window_Colours{0x19, 0x1B, 0x1F, 0x1F};
inline constexpr WindowColours Monochrome_Window_Colours{0x70, 0x70, 0x70, 0x70};

// Monochrome when the video BIOS reports a monochrome adapter or monitor, or in the 80-column
// black-and-white mode 2.
bool Monochrome_Display(pc::Video& video);
WindowColours Window_Colours(pc::Video& video);

// The shadow lies right of and below the window. Character 32 only recolours the cells it covers;
// any other character is written too.
struct ShadowSettings {
  std::uint8_t attribute = 0x07;
  std::uint8_t character = 32;
  int width = 2;  // columns right of the window
  int depth = 1;  // rows below it
};
inline constexpr ShadowSettings Window_Shadow{};

struct ScrollBarChars {
  std::uint8_t up = 24;      // ↑
  std::uint8_t down = 25;    // ↓
  std::uint8_t left = 27;    // ←
  std::uint8_t right = 26;   // →
  std::uint8_t slider = 8;   // ◘
  std::uint8_t track = 176;  // ░
};
inline constexpr ScrollBarChars Scroll_Bar_Chars{};

// The single-line frame.
struct FrameChars {
  std::uint8_t top_left = 218, top_right = 191, bottom_left = 192, bottom_right = 217;
  std::uint8_t horizontal = 196, vertical = 179;
};
inline constexpr FrameChars Single_Frame{};

inline constexpr std::uint8_t Close_Mark = 254;  // ■
inline constexpr std::uint8_t Zoom_Mark = 24;    // ↑ while not zoomed
inline constexpr std::uint8_t Unzoom_Mark = 18;  // ↕ while zoomed

}  // namespace info
