// The lines of a text file in memory: a doubly linked list whose entries each hold their line in
// a block of exactly its length, booked from the PC's free memory. A line is found by walking
// from whichever of the first, the last and the last-visited entry is nearest, so moving by a
// line or a page costs a few steps whatever the length of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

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

  // Adds a line at the end. False when memory ran out: either nothing was added, or the entry was
  // added without its text (it reads as an empty line). Either way the caller stops adding.
  bool Append(std::string_view line);

  std::int32_t Count() const { return count_; }
  // The length of the longest line; 0 for an empty list.
  std::int32_t Longest() const { return longest_; }

  // Line n (1..Count), which becomes the current entry; nothing for a line that does not exist.
  // The text stays valid while the list lives.
  std::optional<std::string_view> Line(std::int32_t n);

  // How many entries the last Line() call stepped over; for the tests of the walking rule.
  std::int32_t Last_Steps() const { return last_steps_; }

 private:
  struct Entry {
    Entry* previous;
    Entry* next;
    std::uint32_t length;  // 0 for an empty line and for one that memory had no room for
    std::uint8_t status;
    // The line's characters follow the entry directly, `length` of them.
    char* Text() { return reinterpret_cast<char*>(this + 1); }
    const char* Text() const { return reinterpret_cast<const char*>(this + 1); }
  };

  // Host memory for entries and their text, handed out back to back from large chunks.
  class Chunk {
   public:
    explicit Chunk(std::size_t size);
    ~Chunk();
    Chunk(Chunk&& other) noexcept : base_(other.base_), size_(other.size_) {
      other.base_ = nullptr;
    }
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;
    Chunk& operator=(Chunk&&) = delete;
    std::byte* Base() const { return base_; }

   private:
    std::byte* base_;
    std::size_t size_;
  };
  Entry* New_Entry(std::size_t text_bytes);

  pc::Heap& heap_;
  std::vector<Chunk> chunks_;
  std::byte* free_ = nullptr;  // the unused tail of the last chunk
  std::size_t free_size_ = 0;

  Entry* first_ = nullptr;
  Entry* last_ = nullptr;
  Entry* current_ = nullptr;
  std::int32_t current_index_ = 0;
  std::int32_t count_ = 0;
  std::int32_t longest_ = 0;
  std::size_t booked_ = 0;
  std::int32_t last_steps_ = 0;
};

}  // namespace info
