#include "shell/character_font.h"

#include "text/ascii_case.h"

namespace shell {
namespace {

constexpr std::uint16_t Sequencer = 0x3C4;
constexpr std::uint16_t Graphics = 0x3CE;

// One register write as the adapter takes it: data in the high byte, index in the low byte.
constexpr std::uint16_t Reg(std::uint8_t index, std::uint8_t data) {
  return static_cast<std::uint16_t>(data << 8 | index);
}

}  // namespace

void CharacterFont::Select_Font(std::string_view name) {
  if (text::Same_Ignoring_Case(name, "ZORBAXEN")) Load(CustomFont);
  if (text::Same_Ignoring_Case(name, "SYSTEM")) Load(StandardFont);
}

void CharacterFont::Load(const FontTable& table) {
  for (int code = First_Font_Code; code < 256; ++code)
    Load_Glyph(static_cast<std::uint8_t>(code), table[code - First_Font_Code]);
}

void CharacterFont::Load_Glyph(std::uint8_t code, const pc::Glyph& glyph) {
  machine_.Disable_Interrupts();
  // Open plane 2 at A000h, sequentially addressed.
  machine_.Out_Word(Sequencer, Reg(0x02, 0x04));  // Map Mask: plane 2 only
  machine_.Out_Word(Sequencer, Reg(0x04, 0x07));  // Memory Mode: sequential
  machine_.Out_Word(Graphics, Reg(0x04, 0x02));   // Read Map Select: plane 2
  machine_.Out_Word(Graphics, Reg(0x05, 0x00));   // Graphics Mode: write mode 0
  machine_.Out_Word(Graphics, Reg(0x06, 0x00));   // Miscellaneous: memory at A000h
  const auto slot = static_cast<std::uint16_t>(code * pc::CharGenerator::Slot_Bytes);
  for (int row = 0; row < pc::Glyph_Rows; ++row)
    machine_.Write_Memory(pc::Machine::Font_Segment, static_cast<std::uint16_t>(slot + row),
                          glyph[row]);
  // Back to the text mode set-up: planes 0 and 1, odd/even, memory at B800h.
  machine_.Out_Word(Sequencer, Reg(0x02, 0x03));
  machine_.Out_Word(Sequencer, Reg(0x04, 0x03));
  machine_.Out_Word(Graphics, Reg(0x04, 0x00));
  machine_.Out_Word(Graphics, Reg(0x05, 0x10));
  machine_.Out_Word(Graphics, Reg(0x06, 0x0E));
  machine_.Enable_Interrupts();
}

}  // namespace shell
