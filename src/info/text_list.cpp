#include "info/text_list.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace info {

namespace {

constexpr std::size_t First_Chunk_Bytes = 64 * 1024;
// Chunks of this size are placed on huge pages where the host offers them: a long file then
// costs a few hundred page faults instead of tens of thousands.
constexpr std::size_t Largest_Chunk_Bytes = 2 * 1024 * 1024;

}  // namespace

TextList::Chunk::Chunk(std::size_t size) : size_(size) {
  // Mapped with room to spare, then trimmed to a boundary of its own size, so that a largest
  // chunk covers one huge page exactly.
  const std::size_t align = size >= Largest_Chunk_Bytes ? Largest_Chunk_Bytes : 4096;
  const std::size_t mapped = size + align;
  void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t aligned = (start + align - 1) / align * align;
  if (aligned > start) munmap(p, aligned - start);
  const std::uintptr_t end = start + mapped;
  if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
  base_ = reinterpret_cast<std::byte*>(aligned);
  if (align == Largest_Chunk_Bytes) madvise(base_, size, MADV_HUGEPAGE);
}

TextList::Chunk::~Chunk() {
  if (base_) munmap(base_, size_);
}

TextList::~TextList() {
  heap_.Release(booked_);
}

TextList::Entry* TextList::New_Entry(std::size_t text_bytes) {
  const std::size_t align = alignof(Entry);
  const std::size_t bytes = (sizeof(Entry) + text_bytes + align - 1) / align * align;
  if (bytes > free_size_) {
    const std::size_t grown = First_Chunk_Bytes << std::min<std::size_t>(chunks_.size(), 5);
    const std::size_t size = std::max(bytes, std::min(grown, Largest_Chunk_Bytes));
    chunks_.emplace_back(size);
    free_ = chunks_.back().Base();
    free_size_ = size;
  }
  Entry* entry = new (free_) Entry{};
  free_ += bytes;
  free_size_ -= bytes;
  return entry;
}

bool TextList::Append(std::string_view line) {
  if (heap_.Max_Avail() <= Least_Free_For_Entry) return false;
  heap_.Allocate(Entry_Record_Bytes);
  booked_ += Entry_Record_Bytes;

  const bool room_for_text = heap_.Mem_Avail() >= line.size();
  const std::size_t length = room_for_text ? line.size() : 0;
  Entry* entry = New_Entry(length);
  entry->length = static_cast<std::uint32_t>(length);
  if (length > 0) {
    heap_.Allocate(length);
    booked_ += length;
    std::memcpy(entry->Text(), line.data(), length);
  }
  entry->previous = last_;
  if (last_) last_->next = entry;
  if (!first_) first_ = entry;
  last_ = entry;
  ++count_;
  if (!room_for_text) return false;
  longest_ = std::max(longest_, static_cast<std::int32_t>(length));
  return true;
}

std::optional<std::string_view> TextList::Line(std::int32_t n) {
  last_steps_ = 0;
  if (n < 1 || n > count_) return std::nullopt;
  // Start from the nearest of the first, the last and the current entry.
  Entry* at = first_;
  std::int32_t index = 1;
  if (count_ - n < n - index) {
    at = last_;
    index = count_;
  }
  if (current_ && std::abs(n - current_index_) < std::abs(n - index)) {
    at = current_;
    index = current_index_;
  }
  for (; index < n; ++index, ++last_steps_) at = at->next;
  for (; index > n; --index, ++last_steps_) at = at->previous;
  current_ = at;
  current_index_ = n;
  return std::string_view(at->Text(), at->length);
}

}  // namespace info
