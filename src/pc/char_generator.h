// The VGA character generator: the Sequencer and Graphics Controller registers that decide where
// CPU writes to video memory go, and plane 2, which holds the text-mode character shapes.
//
//   port 3C4h/3C5h  Sequencer index/data         02h Map Mask (planes a write reaches)
//                                                04h Memory Mode (bit 2 set: sequential)
//   port 3CEh/3CFh  Graphics Controller idx/data 04h Read Map Select
//                                                05h Graphics Mode (bits 0-1 write mode)
//                                                06h Miscellaneous (bits 2-3 memory map)
//
// A 16-bit OUT to an index port writes the index (low byte) and then the data (high byte).
// A CPU write to segment A000h lands in plane 2 only while the registers select it: memory
// mapped at A000h, Map Mask with plane 2, sequential addressing and write mode 0. In the text
// mode set-up (memory at B800h, odd/even) nothing reaches plane 2 through A000h. Only font
// block 0 (256 slots of 32 bytes, the first 16 bytes of each drawn) is kept; writes to the rest
// of the plane are dropped.
#pragma once

#include <array>
#include <cstdint>

#include "pc/glyph_sheet.h"

namespace pc {

class CharGenerator {
 public:
  static constexpr std::uint16_t Sequencer_Port = 0x3C4;
  static constexpr std::uint16_t Graphics_Port = 0x3CE;
  static constexpr std::uint8_t Map_Mask = 0x02;
  static constexpr std::uint8_t Memory_Mode = 0x04;
  static constexpr std::uint8_t Read_Map_Select = 0x04;
  static constexpr std::uint8_t Graphics_Mode = 0x05;
  static constexpr std::uint8_t Miscellaneous = 0x06;
  static constexpr int Slots = 256;
  static constexpr int Slot_Bytes = 32;
  static constexpr int Font_Block_Bytes = Slots * Slot_Bytes;

  // Power-on: the registers as the BIOS leaves them in colour text mode, the ROM shapes loaded.
  CharGenerator();

  // True for the four ports above (index and data of both controllers).
  static bool Owns_Port(std::uint16_t port);
  void Out(std::uint16_t port, std::uint8_t value);
  std::uint8_t In(std::uint16_t port) const;

  std::uint8_t Sequencer(std::uint8_t index) const { return sequencer_[index & Sequencer_Mask]; }
  std::uint8_t Graphics(std::uint8_t index) const { return graphics_[index & Graphics_Mask]; }

  // Whether a write to segment A000h reaches plane 2 with the registers as they are now.
  bool Plane2_Writable() const;
  // A CPU write or read at A000h:offset; a write returns whether it reached font memory.
  bool Write_A000(std::uint16_t offset, std::uint8_t value);
  std::uint8_t Read_A000(std::uint16_t offset) const;

  // The shape shown for a character code: the first 16 bytes of its slot.
  Glyph Glyph_Of(std::uint8_t code) const;
  // Moves whenever a byte of font memory changes; a front-end redraws its glyphs when it moves.
  std::uint64_t Font_Generation() const { return font_generation_; }

 private:
  static constexpr std::uint8_t Sequencer_Mask = 0x07;
  static constexpr std::uint8_t Graphics_Mask = 0x0F;

  std::uint8_t sequencer_index_ = 0;
  std::uint8_t graphics_index_ = 0;
  std::array<std::uint8_t, Sequencer_Mask + 1> sequencer_{};
  std::array<std::uint8_t, Graphics_Mask + 1> graphics_{};
  std::array<std::uint8_t, Font_Block_Bytes> plane2_{};
  std::uint64_t font_generation_ = 0;
};

}  // namespace pc
