#include "info/text_list.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <optional>

namespace info {

namespace {

constexpr std::size_t Chunk_Bytes = std::size_t{16} << 13;

}  // namespace

TextList::Chunk::Chunk(bool populate) {
  static_assert(sizeof(Entry) * Chunk_Entries == Chunk_Bytes);
  // A chunk after the first is sure to fill: its pages are made in one go, which costs less
  // than meeting them one by one.
  const int flags = MAP_PRIVATE | MAP_ANONYMOUS | (populate ? MAP_POPULATE : 0);
  void* p = mmap(nullptr, Chunk_Bytes, PROT_READ | PROT_WRITE, flags, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  entries_ = static_cast<Entry*>(p);
}

TextList::Chunk::~Chunk() {
  if (entries_) munmap(entries_, Chunk_Bytes);
}

TextList::~TextList() {
  heap_.Release(booked_);
  if (fd_ >= 0) close(fd_);
}

void TextList::Read_From(int fd) {
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
}

void TextList::Start_Expecting() {
  const std::lock_guard lock(supply_.mutex);
  // An entry needs more than Least_Free_For_Entry bytes free and takes Entry_Record_Bytes.
  supply_.most = static_cast<std::size_t>(count_) + heap_.Max_Avail() / Entry_Record_Bytes + 1;
  supply_.expected = static_cast<std::size_t>(count_);
  supply_.provided = static_cast<std::size_t>(count_ + (free_end_ - free_));
}

void TextList::Expect_Lines(std::size_t lines) {
  std::unique_lock lock(supply_.mutex);
  supply_.expected += lines;
  while (supply_.provided < std::min(supply_.expected, supply_.most)) {
    supply_.provided += Chunk_Entries;
    ++supply_.making;
    lock.unlock();
    std::optional<Chunk> chunk;
    try {
      chunk.emplace(true);
    } catch (const std::bad_alloc&) {
      // The appending thread makes its own, or finds that there is no memory.
    }
    lock.lock();
    --supply_.making;
    bool kept = false;
    if (chunk) {
      try {
        supply_.ready.push_back(std::move(*chunk));
        kept = true;
      } catch (const std::bad_alloc&) {
        // Given back as it goes; the appending thread makes its own.
      }
    }
    supply_.made.notify_all();
    if (!kept) return;
  }
}

void TextList::Stop_Expecting() {
  const std::lock_guard lock(supply_.mutex);
  supply_.ready.clear();
  supply_.expected = supply_.provided = supply_.most = 0;
}

TextList::Entry* TextList::New_Chunk() {
  bool made_ahead = false;
  {
    // A chunk being made on another thread is waited for rather than made twice.
    std::unique_lock lock(supply_.mutex);
    supply_.made.wait(lock, [&] { return !supply_.ready.empty() || supply_.making == 0; });
    if (!supply_.ready.empty()) {
      chunks_.push_back(std::move(supply_.ready.back()));
      supply_.ready.pop_back();
      made_ahead = true;
    } else {
      supply_.provided += Chunk_Entries;
    }
  }
  if (!made_ahead) chunks_.emplace_back(!chunks_.empty());
  Entry* entries = chunks_.back().Entries();
  free_end_ = entries + Chunk_Entries;
  // Entry 0 of the first chunk stands for no entry and is never used.
  free_ = chunks_.size() == 1 ? entries + 2 : entries + 1;
  return free_ - 1;
}

std::string_view TextList::Read_Text(const Entry& entry) {
  const std::size_t length = entry.place & 0xFF;
  const auto offset = static_cast<off_t>(entry.place >> 8);
  std::size_t got = 0;
  while (got < length) {
    const ssize_t n =
        pread(fd_, text_.data() + got, length - got, offset + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return std::string_view(text_.data(), got);
}

std::optional<std::string_view> TextList::Line(std::int32_t n) {
  last_steps_ = 0;
  if (n < 1 || n > count_) return std::nullopt;
  // Start from the nearest of the first, the last and the current entry.
  Index at = first_;
  std::int32_t index = 1;
  if (count_ - n < n - index) {
    at = last_;
    index = count_;
  }
  if (current_ && std::abs(n - current_index_) < std::abs(n - index)) {
    at = current_;
    index = current_index_;
  }
  for (; index < n; ++index, ++last_steps_) at = At(at).next;
  for (; index > n; --index, ++last_steps_) at = At(at).previous;
  current_ = at;
  current_index_ = n;
  return Read_Text(At(at));
}

}  // namespace info
