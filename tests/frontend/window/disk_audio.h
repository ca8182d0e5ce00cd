// SDL's disk sound driver writing into a file of its own, for the tests that listen to what was
// played: the samples come back as the floats the device was given.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test {

class DiskAudio {
 public:
  // Sound devices opened from now on write into the file.
  DiskAudio() {
    const int fd = ::mkstemp(path_);
    made_ = fd >= 0;
    if (!made_) return;
    ::close(fd);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", path_, 1);
  }
  ~DiskAudio() {
    if (made_) ::unlink(path_);
  }
  DiskAudio(const DiskAudio&) = delete;
  DiskAudio& operator=(const DiskAudio&) = delete;

  bool Made() const { return made_; }

  // What the device played, once it is closed.
  std::vector<float> Samples() const {
    std::ifstream in(path_, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> s(bytes.size() / sizeof(float));
    std::memcpy(s.data(), bytes.data(), s.size() * sizeof(float));
    return s;
  }

 private:
  char path_[32] = "/tmp/vkc-disk-audio-XXXXXX";
  bool made_ = false;
};

}  // namespace test
