/*
 * Serves one key queue through two kinds of read: the enhanced calls return words as stored, while
 * the standard ones first discard enhanced-only keys at the front and turn a grey key's E0h into
 * 0.
 */
#include "pc/keyboard.h"

namespace pc {

namespace {

// Keys only an enhanced keyboard has: the standard functions discard them.
bool Enhanced_Only(KeyWord k) {
  if (k.character == 0xE0 && k.scan != 0) return false;  // grey keys exist on both, as 00h
  if (k.character != 0 && k.character != 0xE0) return false;
  return k.scan == 0x85 || k.scan == 0x86 || (k.scan >= 0x87 && k.scan <= 0x8C) ||
         (k.scan >= 0x8D && k.scan <= 0xA6);
}

KeyWord As_Standard(KeyWord k) {
  // E0h with scan code 0 is a typed character, not a grey key, and keeps its value.
  if (k.character == 0xE0 && k.scan != 0) k.character = 0;
  return k;
}

}  // namespace

bool Keyboard::Push(KeyWord key) {
  if (buffer_.size() >= Buffer_Capacity) {
    Refuse_Key();
    return false;
  }
  buffer_.push_back(key);
  return true;
}

std::optional<KeyWord> Keyboard::Peek_Enhanced() const {
  if (buffer_.empty()) return std::nullopt;
  return buffer_.front();
}

std::optional<KeyWord> Keyboard::Read_Enhanced() {
  if (buffer_.empty()) return std::nullopt;
  KeyWord k = buffer_.front();
  buffer_.pop_front();
  return k;
}

// Not const: skipped keys are gone for good, also for a later enhanced read.
std::optional<KeyWord> Keyboard::Peek_Standard() {
  while (!buffer_.empty() && Enhanced_Only(buffer_.front())) buffer_.pop_front();
  if (buffer_.empty()) return std::nullopt;
  return As_Standard(buffer_.front());
}

std::optional<KeyWord> Keyboard::Read_Standard() {
  // The peek leaves the returned key at the front, so one pop removes it.
  auto k = Peek_Standard();
  if (k) buffer_.pop_front();
  return k;
}

}  // namespace pc
