// The window and sound libraries (SDL, X, OpenGL drivers) keep some memory past their shutdown
// and unload themselves, so the leak checker cannot even name them. While a test holds this,
// what its thread allocates is not counted as leaked; the program's own code is checked for
// leaks by every other test.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace test {

struct LibraryLeaksIgnored {
#if defined(__SANITIZE_ADDRESS__)
  LibraryLeaksIgnored() {
    __lsan_disable();
  }
  ~LibraryLeaksIgnored() {
    __lsan_enable();
  }
#else
  LibraryLeaksIgnored() = default;
#endif
  LibraryLeaksIgnored(const LibraryLeaksIgnored&) = delete;
  LibraryLeaksIgnored& operator=(const LibraryLeaksIgnored&) = delete;
};

}  // namespace test
