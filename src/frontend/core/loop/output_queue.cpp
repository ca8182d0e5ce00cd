#include "frontend/core/loop/output_queue.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace frontend::core {

namespace {

// A description of the terminal or pipe behind `fd` of the program's own, non-blocking, so that
// making it so changes nothing for whoever shares `fd`'s; -1 if none can be had.
int Open_Own(int fd, const struct stat& st) {
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  const int own = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (own < 0) return -1;
  struct stat own_st {};
  if (::fstat(own, &own_st) != 0 || own_st.st_dev != st.st_dev || own_st.st_ino != st.st_ino ||
      own_st.st_rdev != st.st_rdev) {
    ::close(own);
    return -1;
  }
  return own;
}

}  // namespace

OutputQueue::OutputQueue(int fd, PollWaiter& waiter, const HostClock& clock, Limits limits)
    : fd_(fd), waiter_(waiter), clock_(clock), limits_(limits) {
  struct stat st {};
  if (::fstat(fd, &st) == 0) {
    socket_ = S_ISSOCK(st.st_mode);
    // A regular file never makes a writer wait, and has an offset a new description would not
    // share.
    if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) own_fd_ = Open_Own(fd, st);
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (!socket_ && own_fd_ < 0 && flags != -1 && !(flags & O_NONBLOCK) && !S_ISREG(st.st_mode) &&
      ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0)
    saved_flags_ = flags;
  place_ = waiter_.Watch(own_fd_ >= 0 ? own_fd_ : fd_, 0);
}

OutputQueue::~OutputQueue() {
  if (own_fd_ >= 0) ::close(own_fd_);
  if (saved_flags_ != -1) ::fcntl(fd_, F_SETFL, saved_flags_);
}

bool OutputQueue::Put(std::string_view bytes, Kind kind) {
  if (kind == Kind::Picture && !Ready_For_Picture()) return false;
  if (!Hold(bytes, kind == Kind::Aside ? limits_.picture_room : 0)) return false;
  if (kind == Kind::Picture) picture_left_ = Held();
  Send();
  return !gone_;
}

bool OutputQueue::Hold(std::string_view bytes, std::size_t room) {
  if (gone_ || Held() + bytes.size() + room > limits_.most_held) return false;
  if (Empty()) {
    held_.clear();
    sent_ = 0;
  } else if (sent_ >= held_.size() / 2) {
    held_.erase(0, sent_);  // what went out is let go before the queue grows
    sent_ = 0;
  }
  held_.append(bytes);
  return true;
}

void OutputQueue::Send() {
  const int fd = own_fd_ >= 0 ? own_fd_ : fd_;
  bool moved = false;
  while (!Empty() && !gone_) {
    const char* data = held_.data() + sent_;
    const ssize_t n =
        socket_ ? ::send(fd, data, Held(), MSG_DONTWAIT | MSG_NOSIGNAL) : ::write(fd, data, Held());
    if (n > 0) {
      const auto taken = static_cast<std::size_t>(n);
      sent_ += taken;
      picture_left_ -= std::min(picture_left_, taken);
      moved = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    gone_ = true;  // EPIPE, ECONNRESET, EIO: nobody takes anything any more
  }
  if (Empty() || gone_) {
    held_.clear();
    sent_ = 0;
    picture_left_ = 0;
    waiting_since_.reset();
  } else if (moved || !waiting_since_) {
    waiting_since_ = clock_.Now();
  }
  waiter_.Set_Events(place_, Empty() ? 0 : POLLOUT);
}

void OutputQueue::After_Wait() {
  // Reported whatever was asked for: the other end closed or broke.
  if (waiter_.Ready(place_) & (POLLERR | POLLHUP | POLLNVAL)) {
    gone_ = true;
    Send();
    return;
  }
  if (!Empty()) Send();
}

bool OutputQueue::Flush(pc::Duration until, const std::function<bool()>& stop) {
  for (;;) {
    Send();
    if (gone_) return false;
    if (Empty()) return true;
    if (clock_.Now() >= until || (stop && stop())) return false;
    const short ready = waiter_.Wait_For(place_, until);
    if (waiter_.Failed()) return false;
    if (ready & (POLLERR | POLLHUP | POLLNVAL)) gone_ = true;
  }
}

std::optional<pc::Duration> OutputQueue::Stall_Deadline() const {
  if (!limits_.stall || !waiting_since_) return std::nullopt;
  return *waiting_since_ + *limits_.stall;
}

bool OutputQueue::Stalled(pc::Duration now) const {
  const auto deadline = Stall_Deadline();
  return deadline && now >= *deadline;
}

}  // namespace frontend::core
