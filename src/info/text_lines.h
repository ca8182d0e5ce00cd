// How a text file is cut into lines, as DOS text files are read: a carriage return ends a line
// and takes one line feed directly after it with it; a line feed on its own is an ordinary
// character; the byte 26 (Ctrl-Z) ends the file; a last line without a carriage return is still a
// line. A line keeps its first 255 characters and the rest of it is skipped. Nothing is
// translated.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace info {

// Where the kept characters of a line are in the file.
struct LinePlace {
  std::uint64_t offset = 0;
  std::size_t length = 0;
  bool operator==(const LinePlace&) const = default;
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
  bool started_ = false;          // characters of an unfinished line have been seen
  bool skip_lf_ = false;          // the last piece ended on a carriage return
  bool done_ = false;
};

template <class OnLine>
bool LineSplitter::Feed(std::string_view bytes, OnLine&& on_line) {
  if (done_) return false;
  const char* data = bytes.data();
  std::size_t n = bytes.size();
  const void* eof = n ? std::memchr(data, End_Of_File, n) : nullptr;
  if (eof) n = static_cast<std::size_t>(static_cast<const char*>(eof) - data);

  std::size_t pos = 0;
  if (skip_lf_ && n > 0) {
    if (data[0] == '\n') pos = 1;
    skip_lf_ = false;
  }
  if (!started_) line_start_ = at_ + pos;
  while (pos < n) {
    const void* cr = std::memchr(data + pos, '\r', n - pos);
    if (!cr) {
      started_ = true;
      break;
    }
    const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(cr) - data);
    const LinePlace line = Line_Ending_At(at_ + end);
    pos = end + 1;
    if (pos < n) {
      if (data[pos] == '\n') ++pos;
    } else {
      skip_lf_ = true;
    }
    started_ = false;
    line_start_ = at_ + pos;
    if (!on_line(line)) {
      done_ = true;
      return false;
    }
  }
  at_ += n;
  if (eof) {
    Finish(on_line);
    return false;
  }
  return true;
}

template <class OnLine>
void LineSplitter::Finish(OnLine&& on_line) {
  if (done_) return;
  done_ = true;
  if (started_) on_line(Line_Ending_At(at_));
}

}  // namespace info
