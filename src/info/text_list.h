// The lines of a text file: a doubly linked list with an entry per line, each booked from the
// PC's free memory with a block of exactly its line's length. A line is found by walking from
// whichever of the first, the last and the last-visited entry is nearest, so moving by a line or
// a page costs a few steps whatever the length of the file.
//
// On the host the characters stay in the file, which the list keeps open and reads a line from
// when it is asked for: a long file then costs neither the time nor the memory of a copy.
#pragma once

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "info/text_lines.h"
#include "pc/heap.h"

namespace info {

class TextList {
 public:
  // What one entry costs on the PC: two links, the text reference (four bytes each), the length
  // and the status byte. An entry is added only while more than `Least_Free_For_Entry` is free.
  static constexpr std::size_t Entry_Record_Bytes = 17;
  static constexpr std::size_t Least_Free_For_Entry = 16;

  explicit TextList(pc::Heap& heap) : heap_(heap) {}
  ~TextList();
  TextList(const TextList&) = delete;
  TextList& operator=(const TextList&) = delete;

  // The open file the lines are read from; the list closes it when it goes.
  void Read_From(int fd);

  // Adds a line at the end. False when memory ran out: either nothing was added, or the entry was
  // added without its text (it reads as an empty line). Either way the caller stops adding.
  bool Append(LinePlace line);  // inline below: it runs for every line of a file

  std::int32_t Count() const { return count_; }
  // The length of the longest line; 0 for an empty list.
  std::int32_t Longest() const { return longest_; }

  // Line n (1..Count), which becomes the current entry; nothing for a line that does not exist.
  // The text stays valid until the next call. Characters the file no longer has (it was cut
  // short while shown) are left off.
  std::optional<std::string_view> Line(std::int32_t n);

  // While a long file is read on other threads, they make the host memory for the entries ahead
  // of the lines appended, so that its first touch costs the appending thread nothing. Between
  // Start_Expecting and Stop_Expecting (on the appending thread), any thread may say that
  // `lines` more lines were found; memory is made for as many entries as were found in all, or as
  // the PC's free memory at the start can take. Chunks not used by then are given back at the
  // stop.
  void Start_Expecting();
  void Expect_Lines(std::size_t lines);
  void Stop_Expecting();

  // How many entries the last Line() call stepped over; for the tests of the walking rule.
  std::int32_t Last_Steps() const { return last_steps_; }

 private:
  using Index = std::uint32_t;  // entries are numbered from 1; 0 is no entry
  struct Entry {
    Index previous;
    Index next;
    std::uint64_t place;  // the file offset shifted left by 8, and the length (0 to 255)
  };
  // 128 KiB a chunk: the last one's unused end stays small.
  static constexpr int Chunk_Bits = 13;
  static constexpr Index Chunk_Entries = Index{1} << Chunk_Bits;

  // Host memory for a run of entries, mapped so that only the pages used are ever touched.
  class Chunk {
   public:
    explicit Chunk(bool populate);
    ~Chunk();
    Chunk(Chunk&& other) noexcept : entries_(other.entries_) { other.entries_ = nullptr; }
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;
    Chunk& operator=(Chunk&&) = delete;
    Entry* Entries() const { return entries_; }

   private:
    Entry* entries_;
  };

  // Chunks made ahead by other threads, and the entries they are made for.
  struct Supply {
    std::mutex mutex;
    std::condition_variable made;  // a chunk being made is ready
    std::vector<Chunk> ready;
    int making = 0;
    std::size_t expected = 0;  // the entries the list will have, as far as the lines found tell
    std::size_t provided = 0;  // the entries there is room for: in the list, made or being made
    std::size_t most = 0;      // the entries the PC's memory can take at most
  };

  Entry& At(Index i) { return chunks_[i >> Chunk_Bits].Entries()[i & (Chunk_Entries - 1)]; }
  // Room for the next entry: the free end of the last chunk, or a new chunk.
  Entry* New_Entry() { return free_ != free_end_ ? free_++ : New_Chunk(); }
  Entry* New_Chunk();
  std::string_view Read_Text(const Entry& entry);

  pc::Heap& heap_;
  int fd_ = -1;
  std::vector<Chunk> chunks_;
  Supply supply_;
  Entry* free_ = nullptr;  // the unused end of the last chunk
  Entry* free_end_ = nullptr;
  Entry* last_entry_ = nullptr;
  std::array<char, LineSplitter::Longest_Line> text_{};

  Index first_ = 0;
  Index last_ = 0;
  Index current_ = 0;
  std::int32_t current_index_ = 0;
  std::int32_t count_ = 0;
  std::int32_t longest_ = 0;
  std::size_t booked_ = 0;
  std::int32_t last_steps_ = 0;
};

inline bool TextList::Append(LinePlace line) {
  if (heap_.Max_Avail() <= Least_Free_For_Entry) return false;
  heap_.Allocate(Entry_Record_Bytes);
  booked_ += Entry_Record_Bytes;

  const bool room_for_text = heap_.Mem_Avail() >= line.length;
  const std::size_t length = room_for_text ? std::min(line.length, LineSplitter::Longest_Line) : 0;
  heap_.Allocate(length);
  booked_ += length;
  Entry* entry = New_Entry();
  *entry = Entry{last_, 0, line.offset << 8 | length};
  const auto index = static_cast<Index>(++count_);
  if (last_entry_) last_entry_->next = index;
  if (!first_) first_ = index;
  last_ = index;
  last_entry_ = entry;
  if (!room_for_text) return false;
  longest_ = std::max(longest_, static_cast<std::int32_t>(length));
  return true;
}

}  // namespace info
