// Standard error, which is the user's terminal, sent nowhere while a sound library opens its
// device: a sound server's plugin may print on it by its own means, past the library's own
// silenced messages.
#pragma once

#include <fcntl.h>
#include <unistd.h>

namespace frontend::core {

class StandardErrorSilenced {
 public:
  StandardErrorSilenced() : saved_(::dup(STDERR_FILENO)) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) silenced_ = ::dup2(null, STDERR_FILENO) >= 0;
    if (null >= 0) ::close(null);
  }
  ~StandardErrorSilenced() {
    if (silenced_) ::dup2(saved_, STDERR_FILENO);
    if (saved_ >= 0) ::close(saved_);
  }
  StandardErrorSilenced(const StandardErrorSilenced&) = delete;
  StandardErrorSilenced& operator=(const StandardErrorSilenced&) = delete;

 private:
  int saved_;
  bool silenced_ = false;
};

}  // namespace frontend::core
