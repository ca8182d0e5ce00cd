// Loading character shapes into the VGA character generator, one glyph at a time through its
// registers and the font window at A000h.
#pragma once

#include <cstdint>
#include <string_view>

#include "pc/machine.h"
#include "shell/font_tables.h"

namespace shell {

class CharacterFont {
 public:
  explicit CharacterFont(pc::Machine& machine) : machine_(machine) {}

  // "ZORBAXEN" loads CustomFont, "SYSTEM" StandardFont, in any mix of cases; any other name
  // changes nothing.
  void Select_Font(std::string_view name);
  // Writes one glyph into the slot of `code` in font block 0, with interrupts off throughout.
  void Load_Glyph(std::uint8_t code, const pc::Glyph& glyph);

 private:
  void Load(const FontTable& table);

  pc::Machine& machine_;
};

}  // namespace shell
