/*
 * Port writes latch an index and then store a byte in the register it selects, and those registers
 * decide whether an access at A000h reaches the font bytes in plane2_. A font loader must
 * therefore program the registers first; a store they do not let through changes nothing. Glyph_Of
 * reads the font bytes directly, whatever the registers hold.
 */
#include "pc/char_generator.h"

#include "pc/rom_font.h"

namespace pc {
namespace {

constexpr std::uint8_t Plane2_Bit = 0x04;
constexpr std::uint8_t Sequential_Bit = 0x04;  // Memory Mode: odd/even addressing off
constexpr std::uint8_t Chain4_Bit = 0x08;
constexpr std::uint8_t Write_Mode_Bits = 0x03;
constexpr std::uint8_t Memory_Map_Bits = 0x0C;  // Miscellaneous: 00 A000h 128K, 01 A000h 64K

}  // namespace

CharGenerator::CharGenerator() {
  sequencer_[Map_Mask] = 0x03;
  sequencer_[Memory_Mode] = 0x02;
  graphics_[Read_Map_Select] = 0x00;
  graphics_[Graphics_Mode] = 0x10;
  graphics_[Miscellaneous] = 0x0E;
  const auto& rom = Rom_Font();
  // A glyph fills the first 16 bytes of its 32-byte slot, so code 41h starts at 65 * 32 = 2080.
  // This direct fill leaves font_generation_ at 0.
  for (int code = 0; code < Slots; ++code)
    for (int r = 0; r < Glyph_Rows; ++r) plane2_[code * Slot_Bytes + r] = rom[code][r];
}

bool CharGenerator::Owns_Port(std::uint16_t port) {
  return port == Sequencer_Port || port == Sequencer_Port + 1 || port == Graphics_Port ||
         port == Graphics_Port + 1;
}

void CharGenerator::Out(std::uint16_t port, std::uint8_t value) {
  // The mask keeps the index inside the array: 0Ah selects register 2.
  if (port == Sequencer_Port) sequencer_index_ = value & Sequencer_Mask;
  if (port == Sequencer_Port + 1) sequencer_[sequencer_index_] = value;
  if (port == Graphics_Port) graphics_index_ = value & Graphics_Mask;
  if (port == Graphics_Port + 1) graphics_[graphics_index_] = value;
}

std::uint8_t CharGenerator::In(std::uint16_t port) const {
  if (port == Sequencer_Port) return sequencer_index_;
  if (port == Sequencer_Port + 1) return sequencer_[sequencer_index_];
  if (port == Graphics_Port) return graphics_index_;
  if (port == Graphics_Port + 1) return graphics_[graphics_index_];
  return 0xFF;
}

bool CharGenerator::Plane2_Writable() const {
  // Values 00h and 04h both map A000h. The power-on 0Eh masks to 0Ch and fails, so font memory
  // starts out closed.
  const bool mapped_at_a000 = (graphics_[Miscellaneous] & Memory_Map_Bits) <= 0x04;
  const std::uint8_t mode = sequencer_[Memory_Mode];
  return mapped_at_a000 && (sequencer_[Map_Mask] & Plane2_Bit) && (mode & Sequential_Bit) &&
         !(mode & Chain4_Bit) && (graphics_[Graphics_Mode] & Write_Mode_Bits) == 0;
}

bool CharGenerator::Write_A000(std::uint16_t offset, std::uint8_t value) {
  if (!Plane2_Writable() || offset >= Font_Block_Bytes) return false;
  // Storing an equal byte still counts as reaching font memory, but does not move the generation.
  if (plane2_[offset] != value) {
    plane2_[offset] = value;
    ++font_generation_;
  }
  return true;
}

std::uint8_t CharGenerator::Read_A000(std::uint16_t offset) const {
  const bool mapped_at_a000 = (graphics_[Miscellaneous] & Memory_Map_Bits) <= 0x04;
  // Reads follow Read Map Select, not Map Mask, so plane 2 can be writable while reads still give
  // FFh.
  const bool reads_plane2 = (graphics_[Read_Map_Select] & 0x03) == 2;
  if (!mapped_at_a000 || !reads_plane2 || offset >= Font_Block_Bytes) return 0xFF;
  return plane2_[offset];
}

Glyph CharGenerator::Glyph_Of(std::uint8_t code) const {
  Glyph g{};
  for (int r = 0; r < Glyph_Rows; ++r) g[r] = plane2_[code * Slot_Bytes + r];
  return g;
}

}  // namespace pc
