// The one way the front-ends that write bytes (a terminal, a caller's socket, pipe or terminal)
// send them: held in a queue and sent as fast as the other end takes them, never waiting for it.
//
// - Non-blocking: a socket is sent to without waiting; any other descriptor is written through a
//   description of its own opened non-blocking, so the one shared with the parent (a shell, a
//   board) keeps its flags whatever way the program ends.
// - Bounded: everything held stays within `most_held` bytes, and each Put says what its bytes
//   are (Kind). A picture is held only once the other end has taken all of the last one, so the
//   queue is at most one picture behind; bytes aside from the pictures (answers, a bell) only
//   while `picture_room` is left, so a flood of them can neither grow without end nor crowd the
//   next picture out. Bytes that do not fit are not held at all.
// - Watched: while bytes wait, the waiter wakes for write-readiness; After_Wait sends them.
// - The stall clock starts when bytes could not go out and starts again whenever some do: the
//   other end counts as stalled once it has taken nothing for `stall`.
// - EPIPE, ECONNRESET, EIO and an error on the descriptor are a hang-up (Gone); EAGAIN is "wait".
//   A program writing to a pipe through it ignores SIGPIPE, so that a closed one is EPIPE.
//
// Use: Put what is to go; call After_Wait after every wait of the waiter; end the
// program as a hang-up when Gone, or as a dropped line when Stalled; wake by Stall_Deadline.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/core/loop/host_clock.h"
#include "frontend/core/loop/poll_waiter.h"

namespace frontend::core {

class OutputQueue {
 public:
  struct Limits {
    std::size_t most_held = 256 * 1024;
    std::size_t picture_room = 128 * 1024;
    // None: a slow other end is never given up on (a terminal the user sees).
    std::optional<pc::Duration> stall;
  };

  // Writes to `fd` (not taken over: it stays open and as it was), watched through `waiter`.
  OutputQueue(int fd, PollWaiter& waiter, const HostClock& clock, Limits limits);
  ~OutputQueue();
  OutputQueue(const OutputQueue&) = delete;
  OutputQueue& operator=(const OutputQueue&) = delete;

  enum class Kind {
    Picture,  // a whole picture: held only when Ready_For_Picture, in all of the room
    Aside,    // beside the pictures: held while the room for a picture is left
    Closing,  // last words, after which nothing more is shown: in all of the room
  };

  // Whether all of the last picture has gone out, so that the next may be put.
  bool Ready_For_Picture() const { return picture_left_ == 0; }
  // Holds `bytes` and sends what the other end takes now. False, holding nothing, when they do
  // not fit, a picture comes before the last has gone, or the other end is gone.
  bool Put(std::string_view bytes, Kind kind);

  // After every wait of the waiter: sends what the other end has room for now.
  void After_Wait();
  // Waits up to `until` (host time) for everything held to go out, as last words do; stops early
  // when `stop` says so. True when all went.
  bool Flush(pc::Duration until, const std::function<bool()>& stop = nullptr);

  bool Gone() const { return gone_; }
  bool Empty() const { return held_.size() == sent_; }
  std::size_t Held() const { return held_.size() - sent_; }
  // When the other end counts as stalled if it takes nothing more; none while nothing waits.
  std::optional<pc::Duration> Stall_Deadline() const;
  bool Stalled(pc::Duration now) const;

 private:
  bool Hold(std::string_view bytes, std::size_t room);
  void Send();
  void Arm();

  int fd_;
  int own_fd_ = -1;       // the descriptor's own non-blocking description, when one could be had
  int saved_flags_ = -1;  // else the flags it had before it was made non-blocking
  bool socket_ = false;
  PollWaiter& waiter_;
  std::size_t place_;
  const HostClock& clock_;
  Limits limits_;
  std::string held_;
  std::size_t sent_ = 0;          // of held_, already gone
  std::size_t picture_left_ = 0;  // of what waits, the bytes up to the end of the last picture
  std::optional<pc::Duration> waiting_since_;
  bool gone_ = false;
};

}  // namespace frontend::core
