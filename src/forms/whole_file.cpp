#include "forms/whole_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace forms {

namespace {

constexpr int Temporary_Name_Tries = 100;

bool Write_All(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

WholeFile::~WholeFile() {
  Discard();
}

void WholeFile::Discard() {
  const int saved_errno = errno;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!path_.empty()) ::unlink(path_.c_str());
  path_.clear();
  errno = saved_errno;
}

bool WholeFile::Write(const std::filesystem::path& folder, std::string_view name,
                      std::string_view bytes, unsigned mode) {
  Discard();
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about "." + a string.
  std::string base = ".";
  base += name;
  base += '.';
  base += std::to_string(::getpid());
  for (int n = 0; n < Temporary_Name_Tries && fd_ < 0; ++n) {
    const std::filesystem::path path = folder / (base + "." + std::to_string(n));
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd_ >= 0)
      path_ = path;
    else if (errno != EEXIST)
      return false;
  }
  if (fd_ < 0) return false;
  // Flushed to the disk and closed: only then may it take a name of its own.
  if (!Write_All(fd_, bytes) || ::fsync(fd_) != 0) {
    Discard();
    return false;
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    Discard();
    return false;
  }
  return true;
}

bool WholeFile::Replace(const std::filesystem::path& target) {
  if (path_.empty() || fd_ >= 0) {
    errno = EBADF;
    return false;
  }
  if (std::rename(path_.c_str(), target.c_str()) != 0) return false;
  path_.clear();
  return true;
}

bool WholeFile::Place_New(const std::filesystem::path& target) {
  if (path_.empty() || fd_ >= 0) {
    errno = EBADF;
    return false;
  }
  // One step that fails where the name is taken: no moment when another process's check could
  // find the name free as well.
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    path_.clear();
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // A system or file system that cannot rename so: a second link fails just as surely where the
  // name is taken, and the temporary name is then let go.
  if (::link(path_.c_str(), target.c_str()) != 0) return false;
  ::unlink(path_.c_str());
  path_.clear();
  return true;
}

}  // namespace forms
