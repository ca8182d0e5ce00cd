// Loading the program's own character shapes into a caller's terminal. Terminals built on the
// CTerm engine answer the device-attributes query (CSI c) with CSI = 67;84;101;114;109;MAJ;MIN c
// ("CTerm" and a version); from version 1.61 on they take a font sent as
// ESC P CTerm:Font:SLOT:BASE64 ESC \ and show it once it is selected with CSI 0;SLOT SP D.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace frontend::door {

inline constexpr std::string_view Device_Attributes_Query = "\x1b[c";

// 256 glyphs of 16 rows, one byte per row, the leftmost pixel in the top bit.
using Font = std::array<std::uint8_t, 256 * 16>;

// The first slot a terminal lets a door fill; below it are the terminal's own fonts.
inline constexpr int Font_Slot = 43;

struct CtermVersion {
  int major = 0;
  int minor = 0;
};

// The version in a device-attributes answer (what came between CSI and c), if it is CTerm's.
std::optional<CtermVersion> Cterm_Version(std::string_view answer);
// Whether a terminal of this version takes a loaded font.
bool Takes_Fonts(const CtermVersion& version);

std::string Font_Load(int slot, const Font& font);
// Shows the font in `slot`; slot 0 is the terminal's standard font.
std::string Font_Select(int slot);

std::string Base64(const std::uint8_t* data, std::size_t size);

}  // namespace frontend::door
