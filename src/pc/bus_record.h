// What the program did to the hardware, in order: port writes, writes into the character
// generator's window at A000h, and the interrupt flag turned off and on. Tests compare it with
// the sequences the adapter and the speaker must receive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pc {

struct BusEvent {
  enum class Kind : std::uint8_t { Out, Out_Word, Memory_Write, Interrupts_Off, Interrupts_On };
  Kind kind;
  std::uint16_t where = 0;   // the port, or the segment of a memory write
  std::uint16_t offset = 0;  // of a memory write
  std::uint16_t value = 0;
  bool operator==(const BusEvent&) const = default;
};

class BusRecord {
 public:
  // Bounded, so that a long run nobody inspects cannot grow it without end.
  static constexpr std::size_t Limit = 1 << 17;

  void Add(const BusEvent& e) {
    if (events_.size() < Limit) events_.push_back(e);
  }
  const std::vector<BusEvent>& Events() const { return events_; }
  void Clear() { events_.clear(); }

 private:
  std::vector<BusEvent> events_;
};

}  // namespace pc
