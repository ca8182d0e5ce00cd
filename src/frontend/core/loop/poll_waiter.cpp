#include "frontend/core/loop/poll_waiter.h"

#include <cerrno>
#include <stdexcept>

namespace frontend::core {

PollWaiter::PollWaiter(const HostClock& clock, ManualClock* virtual_clock, const sigset_t* mask)
    : clock_(clock), virtual_(virtual_clock), mask_(mask) {}

std::size_t PollWaiter::Watch(int fd, short events) {
  fds_.push_back({fd, events, 0});
  return fds_.size() - 1;
}

void PollWaiter::Set_Events(std::size_t place, short events) {
  fds_[place].events = events;
}

void PollWaiter::Wait(std::optional<pc::Duration> until) {
  for (pollfd& fd : fds_) fd.revents = 0;
  timespec timeout{};
  if (until && !virtual_) timeout = To_Timespec(*until - clock_.Now());
  const bool limited = until || virtual_;
  const int ready = ::ppoll(fds_.data(), fds_.size(), limited ? &timeout : nullptr, mask_);
  failed_ = ready < 0 && errno != EINTR;
  if (!virtual_ || ready != 0) return;
  // Nothing there on virtual time: the time asked for passes at once. A wait for ever with
  // nothing to come is a program that would hang.
  if (!until) throw std::logic_error("waits for input that never comes");
  virtual_->Advance_To(*until);
}

short PollWaiter::Wait_For(std::size_t place, std::optional<pc::Duration> until) {
  std::vector<pollfd> all;
  all.swap(fds_);
  fds_.push_back(all[place]);
  Wait(until);
  const short revents = fds_[0].revents;
  fds_.swap(all);
  return revents;
}

}  // namespace frontend::core
