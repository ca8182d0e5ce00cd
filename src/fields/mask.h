// Input masks: each marker is one input position, every other character a literal shown as is.
//   *  any character 32..255
//   !  any character 32..255, a..z stored as A..Z
//   #  digits, "-", ".", "E", "e"
//   @  letters, blank, ",", ".", ":", ";" and the CP437 umlauts and sharp s
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fields {

bool Is_Marker(char c);
// Whether a marker takes character c (after the upper-casing of "!").
bool Marker_Accepts(char marker, std::uint8_t c);
// What typing c under this marker stores: c, or its upper case under "!".
std::uint8_t Marker_Change(char marker, std::uint8_t c);

int Count_Markers(std::string_view mask);
// The 1-based mask index of the k-th marker, 0 when the mask has fewer markers.
int Marker_Index(std::string_view mask, int k);

// The field as shown: literals unchanged, the k-th marker showing text character k or `pad`.
std::string Merge_Mask(std::string_view text, std::string_view mask, std::uint8_t pad);

}  // namespace fields
