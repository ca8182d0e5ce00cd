// How a text file is cut into lines, as DOS text files are read: a carriage return ends a line
// and takes one line feed directly after it with it; a line feed on its own is an ordinary
// character; the byte 26 (Ctrl-Z) ends the file; a last line without a carriage return is still a
// line. A line keeps its first 255 characters and the rest of it is skipped. Nothing is
// translated.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace info {

// Where the kept characters of a line are in the file.
struct LinePlace {
  std::uint64_t offset = 0;
  std::size_t length = 0;
  bool operator==(const LinePlace&) const = default;
};

// Bit i is set where `p[i]` ends a line or the file (a carriage return or the byte 26), for the
// 64 bytes from `p`.
inline std::uint64_t Line_Stops(const char* p) {
  std::uint64_t stops = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i eof = _mm_set1_epi8(26);
  for (int i = 0; i < 4; ++i) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    const int bits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, eof)));
    stops |= std::uint64_t{static_cast<std::uint16_t>(bits)} << (16 * i);
  }
#else
  for (int i = 0; i < 64; ++i)
    if (p[i] == '\r' || p[i] == 26) stops |= std::uint64_t{1} << i;
#endif
  return stops;
}

// What a carriage return or the end-of-file byte does, as the scan found it.
enum class StopKind : std::uint8_t {
  Carriage_Return,            // another byte than a line feed follows
  Carriage_Return_Line_Feed,  // a line feed follows and goes with it
  Carriage_Return_Last,       // the last byte scanned: the next bytes tell
  End_Of_File,                // the byte 26
};

// The line stops found in a piece of the file by a scan of its own, so that pieces can be scanned
// apart (on other threads) and joined in file order.
struct ScannedPiece {
  std::uint64_t offset = 0;  // where the piece starts in the file
  std::size_t length = 0;    // the bytes scanned
  bool starts_with_lf = false;
  std::vector<std::uint32_t> stops;  // each the place in the piece shifted left by 2, and its kind

  void Clear(std::uint64_t at) {
    offset = at;
    length = 0;
    starts_with_lf = false;
    stops.clear();
  }
  // Scans the next bytes of the piece. False once the end-of-file byte came: nothing after it
  // matters.
  bool Scan(std::string_view bytes);
};

class LineSplitter {
 public:
  static constexpr std::size_t Longest_Line = 255;
  static constexpr char End_Of_File = 26;

  // Takes the next bytes of the file and calls `on_line(LinePlace)` for every line they end;
  // `on_line` returns false to stop. Returns false once nothing more is wanted: `on_line` said
  // stop, or the end-of-file byte came (the unfinished line is then handed over first).
  template <class OnLine>
  bool Feed(std::string_view bytes, OnLine&& on_line);

  // The same for the next piece of the file, scanned already.
  template <class OnLine>
  bool Take(const ScannedPiece& piece, OnLine&& on_line);

  // The file is at its end: hands over a last line that had no carriage return.
  template <class OnLine>
  void Finish(OnLine&& on_line);

 private:
  LinePlace Line_Ending_At(std::uint64_t end) const {
    return {line_start_,
            static_cast<std::size_t>(std::min<std::uint64_t>(end - line_start_, Longest_Line))};
  }
  // The piece starts at the next byte: a line feed there goes with a carriage return before it.
  void Start_Piece(bool starts_with_lf) {
    if (skip_lf_ && starts_with_lf) line_start_ = at_ + 1;
    skip_lf_ = false;
  }
  // Meets a stop at file offset `end`; false once nothing more is wanted.
  template <class OnLine>
  bool Stop(std::uint64_t end, StopKind kind, OnLine& on_line);

  std::uint64_t at_ = 0;          // the file offset of the next byte fed
  std::uint64_t line_start_ = 0;  // the file offset of the unfinished line's first character
  bool skip_lf_ = false;          // the last piece ended on a carriage return
  bool done_ = false;
};

// The kind of the stop at p, one of the `n` bytes at `data`.
inline StopKind Stop_Kind_At(const char* data, std::size_t p, std::size_t n) {
  if (data[p] == LineSplitter::End_Of_File) return StopKind::End_Of_File;
  if (p + 1 == n) return StopKind::Carriage_Return_Last;
  return data[p + 1] == '\n' ? StopKind::Carriage_Return_Line_Feed : StopKind::Carriage_Return;
}

// Calls `at(p)` for every carriage return and end-of-file byte of the `n` bytes at `data`, in
// order, until it returns false; returns false then.
template <class AtStop>
bool For_Each_Stop(const char* data, std::size_t n, AtStop&& at) {
  std::size_t block = 0;
  for (; block + 64 <= n; block += 64) {
    for (std::uint64_t stops = Line_Stops(data + block); stops != 0; stops &= stops - 1)
      if (!at(block + static_cast<std::size_t>(std::countr_zero(stops)))) return false;
  }
  for (std::size_t p = block; p < n; ++p)
    if ((data[p] == '\r' || data[p] == LineSplitter::End_Of_File) && !at(p)) return false;
  return true;
}

inline bool ScannedPiece::Scan(std::string_view bytes) {
  if (bytes.empty()) return true;
  const std::size_t base = length;
  if (base == 0) {
    starts_with_lf = bytes[0] == '\n';
  } else if (!stops.empty() && (stops.back() >> 2) == base - 1 &&
             static_cast<StopKind>(stops.back() & 3) == StopKind::Carriage_Return_Last) {
    // The carriage return that ended the bytes before now knows what follows it.
    const StopKind kind =
        bytes[0] == '\n' ? StopKind::Carriage_Return_Line_Feed : StopKind::Carriage_Return;
    stops.back() = (stops.back() & ~std::uint32_t{3}) | static_cast<std::uint32_t>(kind);
  }
  length += bytes.size();
  return For_Each_Stop(bytes.data(), bytes.size(), [&](std::size_t p) {
    const StopKind kind = Stop_Kind_At(bytes.data(), p, bytes.size());
    stops.push_back(static_cast<std::uint32_t>(base + p) << 2 | static_cast<std::uint32_t>(kind));
    return kind != StopKind::End_Of_File;
  });
}

template <class OnLine>
bool LineSplitter::Stop(std::uint64_t end, StopKind kind, OnLine& on_line) {
  if (kind == StopKind::End_Of_File) {
    done_ = true;
    if (end > line_start_) on_line(Line_Ending_At(end));
    return false;
  }
  const LinePlace line = Line_Ending_At(end);
  line_start_ = end + (kind == StopKind::Carriage_Return_Line_Feed ? 2 : 1);
  skip_lf_ = kind == StopKind::Carriage_Return_Last;
  if (on_line(line)) return true;
  done_ = true;
  return false;
}

template <class OnLine>
bool LineSplitter::Feed(std::string_view bytes, OnLine&& on_line) {
  if (done_) return false;
  const char* data = bytes.data();
  const std::size_t n = bytes.size();
  if (n > 0) Start_Piece(data[0] == '\n');
  if (!For_Each_Stop(
          data, n, [&](std::size_t p) { return Stop(at_ + p, Stop_Kind_At(data, p, n), on_line); }))
    return false;
  at_ += n;
  return true;
}

template <class OnLine>
bool LineSplitter::Take(const ScannedPiece& piece, OnLine&& on_line) {
  if (done_) return false;
  if (piece.length > 0) Start_Piece(piece.starts_with_lf);
  for (const std::uint32_t stop : piece.stops)
    if (!Stop(at_ + (stop >> 2), static_cast<StopKind>(stop & 3), on_line)) return false;
  at_ += piece.length;
  return true;
}

template <class OnLine>
void LineSplitter::Finish(OnLine&& on_line) {
  if (done_) return;
  done_ = true;
  if (at_ > line_start_) on_line(Line_Ending_At(at_));
}

}  // namespace info
