// The buffer a text file is read into, a piece at a time.
#pragma once

#include <cstddef>

namespace info {

// As fast to read into as 128 or 256 KiB on the machine where this was measured, and each thread
// that reads has one.
inline constexpr std::size_t Read_Buffer_Bytes = 64 * 1024;

// Page-aligned: on some processors the kernel copies into a buffer off a page boundary several
// times more slowly (3.5 times for one 16 bytes off, on the machine where this was measured).
struct alignas(4096) ReadBuffer {
  char bytes[Read_Buffer_Bytes];
};

}  // namespace info
