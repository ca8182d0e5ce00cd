// The BIOS keyboard: the type-ahead buffer of (scan code, character) words, the shift flags at
// 0040:0017 and the enhanced-keyboard byte at 0040:0096, read through the int 16h functions.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace pc {

struct KeyWord {
  std::uint8_t scan = 0;
  std::uint8_t character = 0;
  bool operator==(const KeyWord&) const = default;
};

// Bits of the shift-flags byte at 0040:0017.
namespace shift {
inline constexpr std::uint8_t Right_Shift = 0x01;
inline constexpr std::uint8_t Left_Shift = 0x02;
inline constexpr std::uint8_t Ctrl = 0x04;
inline constexpr std::uint8_t Alt = 0x08;
}  // namespace shift

class Keyboard {
 public:
  static constexpr std::size_t Buffer_Capacity = 15;  // the BIOS buffer holds 15 keys

  // Front-end side: a key arrives. A full buffer drops it, and the BIOS beeps; false then.
  bool Push(KeyWord key);
  // A key that arrived and found no room anywhere: dropped, with the BIOS's beep.
  void Refuse_Key() { ++full_beeps_; }
  // The beeps for keys dropped so far; a front-end sounds those it has not sounded yet.
  std::uint64_t Full_Beeps() const { return full_beeps_; }
  void Set_Shift_Flags(std::uint8_t flags) { shift_flags_ = flags; }
  void Set_Enhanced(bool enhanced) { enhanced_byte_ = enhanced ? 0x10 : 0x00; }

  // int 16h, 10h/11h: the word as it was stored (grey keys keep their E0h character).
  std::optional<KeyWord> Peek_Enhanced() const;
  std::optional<KeyWord> Read_Enhanced();
  // int 16h, 00h/01h: grey keys come with character 0; keys an old keyboard lacks are skipped.
  std::optional<KeyWord> Peek_Standard();
  std::optional<KeyWord> Read_Standard();

  std::uint8_t Shift_Flags() const { return shift_flags_; }
  std::uint8_t Enhanced_Byte() const { return enhanced_byte_; }
  bool Empty() const { return buffer_.empty(); }
  std::size_t Size() const { return buffer_.size(); }
  void Clear() { buffer_.clear(); }

 private:
  std::deque<KeyWord> buffer_;
  std::uint8_t shift_flags_ = 0;
  std::uint8_t enhanced_byte_ = 0x10;
  std::uint64_t full_beeps_ = 0;
};

}  // namespace pc
