// The buffer a text file is read into, a piece at a time.
#pragma once

#include <cstddef>
#include <memory>

namespace info {

// As fast to read into as 128 or 256 KiB on the machine where this was measured, and each thread
// that reads has one.
inline constexpr std::size_t Read_Buffer_Bytes = 32 * 1024;

// Page-aligned: on some processors the kernel copies into a buffer off a page boundary several
// times more slowly (3.5 times for one 16 bytes off, on the machine where this was measured).
struct alignas(4096) ReadBuffer {
  char bytes[Read_Buffer_Bytes];
};

// A buffer left unset, as the reads fill it (make_unique_for_overwrite, which the web build's C++
// library lacks).
inline std::unique_ptr<ReadBuffer> New_Read_Buffer() {
  return std::unique_ptr<ReadBuffer>(new ReadBuffer);
}

}  // namespace info
