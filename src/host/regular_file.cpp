/*
 * Runs stat, open and fstat in turn, and hands over fd only when both looks find a regular file.
 */
#include "host/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace host {

OpenedFile Open_Regular_File(const std::string& path) {
  OpenedFile file;
  if (::stat(path.c_str(), &file.st) != 0) {
    file.error = errno;
    return file;
  }
  // error stays 0 here, which tells another kind of file from a failed call.
  if (!S_ISREG(file.st.st_mode)) return file;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    file.error = errno;
    return file;
  }
  if (::fstat(fd, &file.st) != 0) {
    file.error = errno;
    ::close(fd);
    return file;
  }
  if (!S_ISREG(file.st.st_mode)) {
    ::close(fd);
    return file;
  }
  file.fd = fd;
  return file;
}

}  // namespace host
