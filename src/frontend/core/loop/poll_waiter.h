// The wait of the front-ends that read file descriptors (a terminal, a caller's socket or pipe):
// blocks in ppoll until one of them is ready, a signal arrives or the time is up. On virtual
// time (tests) it never blocks: when nothing is ready it moves the clock on to the time asked.
#pragma once

#include <poll.h>
#include <signal.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "frontend/core/loop/host_clock.h"
#include "frontend/core/loop/host_loop.h"

namespace frontend::core {

class PollWaiter : public Waiter {
 public:
  // `mask`: the signals to let in while waiting (the others stay as they are). On virtual time
  // `clock` is `virtual_clock`, which is moved on instead of waiting.
  explicit PollWaiter(const HostClock& clock, ManualClock* virtual_clock = nullptr,
                      const sigset_t* mask = nullptr);

  // Adds a descriptor to wait for; returns its place for Set_Events and Ready.
  std::size_t Watch(int fd, short events);
  void Set_Events(std::size_t place, short events);
  // What the last wait found on it (POLLIN, POLLOUT, POLLHUP, ...); 0 if nothing.
  short Ready(std::size_t place) const { return fds_[place].revents; }
  // The last wait failed other than by a signal: the descriptors cannot be waited for.
  bool Failed() const { return failed_; }

  void Wait(std::optional<pc::Duration> until) override;
  // Waits for one descriptor alone, as a front-end's start does for an answer.
  short Wait_For(std::size_t place, std::optional<pc::Duration> until);

 private:
  const HostClock& clock_;
  ManualClock* virtual_ = nullptr;
  const sigset_t* mask_;
  std::vector<pollfd> fds_;
  bool failed_ = false;
};

}  // namespace frontend::core
