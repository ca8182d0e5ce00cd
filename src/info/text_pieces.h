// Reading a file on a few threads at once: each thread reads and scans pieces of its own, and the
// calling thread takes the pieces in file order, so that the scan for line ends keeps pace with
// the memory rather than with one core.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "info/text_lines.h"

namespace info {

// Threads to read with besides the calling one: up to 4, leaving a processor free.
unsigned Reading_Threads();

struct PieceReading {
  std::size_t piece_bytes = std::size_t{1} << 19;  // at most 1 GiB: places in a piece are 30 bits
  unsigned threads = Reading_Threads();
};

struct PiecesRead {
  std::uint64_t end = 0;  // the bytes before it were all taken; reading may go on from here
  bool failed = false;    // a read failed at `end`
  bool stopped = false;   // `take` wanted no more
};

// Reads the bytes [0, size) of `fd` in pieces and calls `take` with each in file order, on the
// calling thread, until it returns false; `scanned` is called with each piece on the thread that
// scanned it, as soon as it is scanned. The file may be shorter than `size` by now: the pieces
// then end where it ends. With no thread to be had, nothing is read (`end` is 0).
PiecesRead Read_Pieces(int fd, std::uint64_t size, const PieceReading& how,
                       const std::function<bool(const ScannedPiece&)>& take,
                       const std::function<void(const ScannedPiece&)>& scanned);

}  // namespace info
