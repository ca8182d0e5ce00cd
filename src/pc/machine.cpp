#include "pc/machine.h"

namespace pc {

void Machine::Delay(Duration d) {
  const Duration until = clock_.Now() + d;
  while (clock_.Now() < until) host_->Wait(*this, until, false);
}

void Machine::Count_Loop(long n) {
  if (n <= 0) return;
  // Loops run back to back (a sweep) go on from where the last one was due to end, not from when
  // the host woke up: a host that wakes a little late makes up for it in the next loop, and a
  // sweep keeps its length. After anything longer than a late wake-up, counting starts afresh.
  constexpr Duration Catch_Up = std::chrono::milliseconds(5);
  const Duration now = clock_.Now();
  if (now - count_until_ > Catch_Up) count_until_ = now;
  count_until_ += Count_Loop_Time * n;
  while (clock_.Now() < count_until_) host_->Wait(*this, count_until_, false);
}

void Machine::Out(std::uint16_t port, std::uint8_t value) {
  bus_.Add({BusEvent::Kind::Out, port, 0, value});
  if (CharGenerator::Owns_Port(port)) char_generator_.Out(port, value);
  if (port == Speaker_Port) speaker_.Write_Port61(value);
}

void Machine::Out_Word(std::uint16_t port, std::uint16_t value) {
  bus_.Add({BusEvent::Kind::Out_Word, port, 0, value});
  const auto low = static_cast<std::uint8_t>(value & 0xFF);
  const auto high = static_cast<std::uint8_t>(value >> 8);
  if (CharGenerator::Owns_Port(port)) char_generator_.Out(port, low);
  if (CharGenerator::Owns_Port(port + 1)) char_generator_.Out(port + 1, high);
  if (port == Speaker_Port) speaker_.Write_Port61(low);
}

std::uint8_t Machine::In(std::uint16_t port) {
  if (CharGenerator::Owns_Port(port)) return char_generator_.In(port);
  if (port == Speaker_Port) return speaker_.Read_Port61();
  return 0xFF;
}

void Machine::Write_Memory(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  if (segment != Font_Segment) return;
  bus_.Add({BusEvent::Kind::Memory_Write, segment, offset, value});
  char_generator_.Write_A000(offset, value);
}

void Machine::Disable_Interrupts() {
  interrupts_enabled_ = false;
  bus_.Add({BusEvent::Kind::Interrupts_Off});
}

void Machine::Enable_Interrupts() {
  interrupts_enabled_ = true;
  bus_.Add({BusEvent::Kind::Interrupts_On});
}

void Machine::Wait_For_Input(std::optional<Duration> deadline) {
  host_->Wait(*this, deadline, true);
}

}  // namespace pc
