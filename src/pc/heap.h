// The program's heap, as a fixed budget. A host allocator never says no; the DOS program's did,
// and its out-of-memory paths (window save areas, viewer lines, field tables) are part of how it
// behaves. Every allocation of such a structure is booked here.
#pragma once

#include <cstddef>

namespace pc {

class Heap {
 public:
  // A 640 KiB PC with DOS, a mouse driver and this program loaded leaves about 400 KiB of heap.
  static constexpr std::size_t Default_Free_Bytes = 400 * 1024;

  explicit Heap(std::size_t free_bytes = Default_Free_Bytes) : free_(free_bytes) {}

  // Total free memory and the largest free block; the budget does not fragment, so both agree.
  std::size_t Mem_Avail() const { return free_; }
  std::size_t Max_Avail() const { return free_; }

  bool Allocate(std::size_t bytes) {
    if (bytes > free_) return false;
    free_ -= bytes;
    return true;
  }
  void Release(std::size_t bytes) { free_ += bytes; }
  void Set_Free(std::size_t bytes) { free_ = bytes; }

 private:
  std::size_t free_;
};

}  // namespace pc
