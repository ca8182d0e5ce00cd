#include "info/text_pieces.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "info/text_read_buffer.h"

namespace info {

namespace {

// The pieces in flight: each thread takes the next piece while fewer than `slots` are waiting to
// be taken, so the stops found stay a few pieces' worth however long the file.
class PieceQueue {
 public:
  PieceQueue(int fd, std::uint64_t size, const PieceReading& how,
             const std::function<void(const ScannedPiece&)>& scanned)
      : scanned_(scanned),
        fd_(fd),
        size_(size),
        piece_bytes_(std::clamp<std::size_t>(how.piece_bytes, 1, std::size_t{1} << 30)),
        count_((size + piece_bytes_ - 1) / piece_bytes_),
        slots_(std::max(how.threads, 1u) + 2) {}

  // Starts the threads; false when not one could be had. Their memory is made here, so that
  // they need none of their own (a thread that allocates gets a heap arena of its own).
  bool Start(unsigned threads) {
    for (Slot& slot : slots_) slot.piece.stops.reserve(piece_bytes_ / 64 + 1);
    own_buffer_ = New_Read_Buffer();
    buffers_.resize(threads);
    for (unsigned i = 0; i < threads; ++i) {
      try {
        buffers_[i] = New_Read_Buffer();
        threads_.emplace_back([this, i] { Work(*buffers_[i]); });
      } catch (const std::system_error&) {
        break;
      } catch (const std::bad_alloc&) {
        break;
      }
    }
    return !threads_.empty();
  }

  ~PieceQueue() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    space_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  PiecesRead Take_All(const std::function<bool(const ScannedPiece&)>& take) {
    PiecesRead read;
    for (std::uint64_t k = 0; k < count_; ++k) {
      Slot& slot = slots_[k % slots_.size()];
      {
        // A piece no other thread has begun yet is scanned here rather than waited for; one
        // begun is waited for, as this thread has the joining to do.
        std::unique_lock lock(mutex_);
        while (!slot.ready) {
          if (const std::optional<std::uint64_t> claimed = next_ <= k ? Claim() : std::nullopt) {
            lock.unlock();
            Scan_And_Hand_Over(*claimed, *own_buffer_);
            lock.lock();
          } else {
            ready_.wait(lock, [&] { return slot.ready; });
          }
        }
      }
      read.end = slot.piece.offset + slot.piece.length;
      if (!take(slot.piece)) {
        read.stopped = true;
        break;
      }
      if (slot.failed) {
        read.failed = true;
        break;
      }
      if (slot.cut_short) break;
      {
        const std::lock_guard lock(mutex_);
        slot.ready = false;
        ++taken_;
      }
      space_.notify_all();
    }
    return read;
  }

 private:
  struct Slot {
    ScannedPiece piece;
    bool ready = false;
    bool failed = false;     // a read failed after the bytes scanned
    bool cut_short = false;  // the file ended before the piece did
  };

  // The next piece to scan, when one may be started now; called with the mutex held.
  std::optional<std::uint64_t> Claim() {
    if (stop_ || next_ >= count_ || next_ >= taken_ + slots_.size()) return std::nullopt;
    return next_++;
  }

  void Work(ReadBuffer& buffer) {
    for (;;) {
      std::optional<std::uint64_t> claimed;
      {
        std::unique_lock lock(mutex_);
        space_.wait(lock,
                    [&] { return stop_ || next_ >= count_ || next_ < taken_ + slots_.size(); });
        claimed = Claim();
      }
      if (!claimed) return;
      Scan_And_Hand_Over(*claimed, buffer);
    }
  }

  void Scan_And_Hand_Over(std::uint64_t k, ReadBuffer& buffer) {
    Slot& slot = slots_[k % slots_.size()];
    try {
      Scan(k, slot, buffer);
      scanned_(slot.piece);
    } catch (const std::bad_alloc&) {
      slot.failed = true;
    }
    {
      const std::lock_guard lock(mutex_);
      slot.ready = true;
    }
    ready_.notify_one();
  }

  void Scan(std::uint64_t k, Slot& slot, ReadBuffer& buffer) {
    const std::uint64_t start = k * piece_bytes_;
    const std::uint64_t end = std::min<std::uint64_t>(size_, start + piece_bytes_);
    slot.piece.Clear(start);
    slot.failed = slot.cut_short = false;
    for (std::uint64_t at = start; at < end;) {
      const auto want =
          static_cast<std::size_t>(std::min<std::uint64_t>(Read_Buffer_Bytes, end - at));
      const ssize_t got = pread(fd_, buffer.bytes, want, static_cast<off_t>(at));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        slot.failed = true;
        return;
      }
      if (got == 0) {
        slot.cut_short = true;
        return;
      }
      at += static_cast<std::uint64_t>(got);
      if (!slot.piece.Scan(std::string_view(buffer.bytes, static_cast<std::size_t>(got)))) return;
    }
  }

  const std::function<void(const ScannedPiece&)>& scanned_;
  const int fd_;
  const std::uint64_t size_;
  const std::size_t piece_bytes_;
  const std::uint64_t count_;
  std::vector<Slot> slots_;
  std::unique_ptr<ReadBuffer> own_buffer_;            // the calling thread's
  std::vector<std::unique_ptr<ReadBuffer>> buffers_;  // one for each thread
  std::vector<std::thread> threads_;

  std::mutex mutex_;
  std::condition_variable ready_;  // a piece is ready to be taken
  std::condition_variable space_;  // a slot is free, or the work is over
  std::uint64_t next_ = 0;         // the next piece to be scanned
  std::uint64_t taken_ = 0;        // the pieces taken so far
  bool stop_ = false;
};

}  // namespace

unsigned Reading_Threads() {
  const unsigned processors = std::thread::hardware_concurrency();
  return std::clamp(processors > 1 ? processors - 1 : 1, 1u, 4u);
}

PiecesRead Read_Pieces(int fd, std::uint64_t size, const PieceReading& how,
                       const std::function<bool(const ScannedPiece&)>& take,
                       const std::function<void(const ScannedPiece&)>& scanned) {
  PieceQueue queue(fd, size, how, scanned);
  if (!queue.Start(std::max(how.threads, 1u))) return {};
  return queue.Take_All(take);
}

}  // namespace info
