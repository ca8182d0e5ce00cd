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

class LineSplitter {
 public:
  static constexpr std::size_t Longest_Line = 255;
  static constexpr char End_Of_File = 26;

  // Takes the next bytes of the file and calls `on_line(LinePlace)` for every line they end;
  // `on_line` returns false to stop. Returns false once nothing more is wanted: `on_line` said
  // stop, or the end-of-file byte came (the unfinished line is then handed over first).
  template <class OnLine>
  bool Feed(std::string_view bytes, OnLine&& on_line);

  // The file is at its end: hands over a last line that had no carriage return.
  template <class OnLine>
  void Finish(OnLine&& on_line);

 private:
  LinePlace Line_Ending_At(std::uint64_t end) const {
    return {line_start_,
            static_cast<std::size_t>(std::min<std::uint64_t>(end - line_start_, Longest_Line))};
  }

  std::uint64_t at_ = 0;          // the file offset of the next byte fed
  std::uint64_t line_start_ = 0;  // the file offset of the unfinished line's first character
  bool skip_lf_ = false;          // the last piece ended on a carriage return
  bool done_ = false;
};

template <class OnLine>
bool LineSplitter::Feed(std::string_view bytes, OnLine&& on_line) {
  if (done_) return false;
  const char* data = bytes.data();
  const std::size_t n = bytes.size();
  if (skip_lf_ && n > 0) {
    if (data[0] == '\n') line_start_ = at_ + 1;
    skip_lf_ = false;
  }
  // Meets the carriage return or end-of-file byte at p; false once nothing more is wanted.
  const auto stop = [&](std::size_t p) {
    const std::uint64_t end = at_ + p;
    if (data[p] == End_Of_File) {
      done_ = true;
      if (end > line_start_) on_line(Line_Ending_At(end));
      return false;
    }
    const LinePlace line = Line_Ending_At(end);
    std::size_t next = p + 1;
    if (next < n) {
      if (data[next] == '\n') ++next;
    } else {
      skip_lf_ = true;
    }
    line_start_ = at_ + next;
    if (on_line(line)) return true;
    done_ = true;
    return false;
  };
  std::size_t block = 0;
  for (; block + 64 <= n; block += 64) {
    for (std::uint64_t stops = Line_Stops(data + block); stops != 0; stops &= stops - 1)
      if (!stop(block + static_cast<std::size_t>(std::countr_zero(stops)))) return false;
  }
  for (std::size_t p = block; p < n; ++p)
    if ((data[p] == '\r' || data[p] == End_Of_File) && !stop(p)) return false;
  at_ += n;
  return true;
}

template <class OnLine>
void LineSplitter::Finish(OnLine&& on_line) {
  if (done_) return;
  done_ = true;
  if (at_ > line_start_) on_line(Line_Ending_At(at_));
}

}  // namespace info
