/*
 * Reads a folder's application files into records, going through one open folder descriptor so
 * that each name is looked up in that same folder. The names are listed and sorted first; those
 * with a known form are then opened, measured, read and checked, and the others are set aside.
 * Trouble with a single file becomes a problem in its record and the run goes on, while failing to
 * open or list the folder gives no result at all. The O_NOATIME setting is shared by all files of
 * a run.
 */
#include "review/application_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "review/application_check.h"
#include "review/form_labels.h"

namespace review {

namespace {

constexpr std::string_view Outside_Link = "a link leading outside the folder, not followed";
constexpr std::string_view Unchecked_Link = "a link this system cannot check, not followed";

// Closes its descriptor when it goes out of scope; a negative one is left alone. It cannot be
// copied, since two owners would close the same number twice.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Opens `name` below the folder: links are followed only while they stay inside it, and a FIFO
// or a device is never waited on. O_NOATIME keeps even the access time as it was, where the
// files are ours to ask that of.
// On a kernel without openat2 no link is followed, and `unchecked` says when one was not.
int Open_Beneath(int folder_fd, const std::string& name, bool& no_atime, bool& unchecked) {
  for (;;) {
    // The braces zero the whole structure: openat2 refuses a nonzero mode when no file is being
    // created.
    open_how how{};
    how.flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                (no_atime ? static_cast<std::uint64_t>(O_NOATIME) : 0);
    // A path that leaves the folder fails with EXDEV, which Read_Application looks for.
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, folder_fd, name.c_str(), &how, sizeof how);
    // Linux refuses O_NOATIME with EPERM for files of another owner. The flag belongs to the
    // caller's folder, so after one refusal the later files are opened without it at the first
    // try.
    if (fd < 0 && errno == EPERM && no_atime) {
      no_atime = false;
      continue;
    }
    if (fd < 0 && errno == ENOSYS) {
      // O_NOFOLLOW makes a link as the last part of the path fail with ELOOP, which is how a link
      // is told from other failures here.
      const int plain = ::openat(folder_fd, name.c_str(),
                                 O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
      unchecked = plain < 0 && errno == ELOOP;
      return plain;
    }
    return static_cast<int>(fd);
  }
}

// A link written with the folder's own absolute path still leads inside it: the part after the
// folder, opened beneath it again, so that the check is the kernel's and not a race.
std::optional<std::string> Inside_Part(int folder_fd, const std::string& folder_real,
                                       const std::string& name) {
  // readlinkat writes no terminating zero, so the length it returns marks the end of the text.
  char target[PATH_MAX];
  const ssize_t n = ::readlinkat(folder_fd, name.c_str(), target, sizeof target - 1);
  if (n <= 0) return std::nullopt;
  const std::string_view link(target, static_cast<std::size_t>(n));
  // The closing slash keeps a neighbour with a longer name from matching: for /data/in, a link to
  // /data/in/old/a gives old/a, while /data/input/a gives nothing. The root already ends in a
  // slash.
  const std::string prefix = folder_real == "/" ? "/" : folder_real + "/";
  if (!link.starts_with(prefix) || link.size() == prefix.size()) return std::nullopt;
  return std::string(link.substr(prefix.size()));
}

FileTime Time_Of(const struct stat& st) {
  return {static_cast<std::int64_t>(st.st_mtim.tv_sec),
          static_cast<std::int32_t>(st.st_mtim.tv_nsec), true};
}

std::string Cannot_Read(int error) {
  return std::string("cannot be read: ") + std::strerror(error);
}

// The whole file, or nothing when it holds more than `limit` bytes or a read fails.
bool Read_All(int fd, std::size_t limit, std::string& bytes, int& error) {
  // The one extra byte reveals a file over the limit: it comes back as limit + 1 bytes with a true
  // result, and the caller must test the size.
  bytes.resize(limit + 1);
  std::size_t have = 0;
  while (have < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
    // A read interrupted by a signal before it got anything is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      return false;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  bytes.resize(have);
  return true;
}

// The folder being read: its descriptor, its real path, and whether O_NOATIME is still allowed.
struct OpenFolder {
  int fd;
  std::string real;
  bool no_atime = true;
};

Application Read_Application(OpenFolder& folder, const std::string& name,
                             const forms::ApplicationForm& form) {
  Application app;
  app.file_name = name;
  app.form = &form;
  // For a file that could not be opened, the time is that of the entry itself; for a link, that
  // means the link and not its target.
  const auto own_time = [&] {
    struct stat st {};
    if (::fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
      app.modified = Time_Of(st);
  };
  bool unchecked = false;
  int fd = Open_Beneath(folder.fd, name, folder.no_atime, unchecked);
  // EXDEV also comes for an absolute link that points back into the folder, so such a link gets a
  // second try by its inner part.
  if (fd < 0 && errno == EXDEV) {
    if (const std::optional<std::string> inside = Inside_Part(folder.fd, folder.real, name)) {
      fd = Open_Beneath(folder.fd, *inside, folder.no_atime, unchecked);
    } else {
      // Reading the link may have changed errno, and the message below is chosen by it.
      errno = EXDEV;
    }
  }
  if (fd < 0) {
    // Saved first, because own_time makes a system call that may overwrite errno.
    const int error = errno;
    own_time();
    app.problems.push_back(unchecked        ? std::string(Unchecked_Link)
                           : error == EXDEV ? std::string(Outside_Link)
                                            : Cannot_Read(error));
    return app;
  }
  const FileDescriptor file(fd);
  struct stat st {};
  // Asking the open descriptor, not the name, makes type, size and time describe the very file
  // that is read below.
  if (::fstat(fd, &st) != 0) {
    app.problems.push_back(Cannot_Read(errno));
    return app;
  }
  app.modified = Time_Of(st);
  if (!S_ISREG(st.st_mode)) {
    app.problems.push_back("not a regular file");
    return app;
  }
  if (static_cast<std::uint64_t>(st.st_size) > Largest_File_Bytes) {
    app.problems.push_back("larger than 64 KiB");
    return app;
  }
  std::string bytes;
  int error = 0;
  if (!Read_All(fd, Largest_File_Bytes, bytes, error)) {
    app.problems.push_back(Cannot_Read(error));
    return app;
  }
  // The file may have grown since fstat, so the bytes actually read are measured too.
  if (bytes.size() > Largest_File_Bytes) {
    app.problems.push_back("larger than 64 KiB");
    return app;
  }
  CheckedAnswers checked = Check_Application(form, bytes);
  app.answers = std::move(checked.answers);
  app.problems = std::move(checked.problems);
  return app;
}

}  // namespace

int Application::Answered() const {
  return static_cast<int>(std::count_if(answers.begin(), answers.end(),
                                        [](const std::string& a) { return Is_Answered(a); }));
}

std::string_view Application::Handle() const {
  // The view points into answers and is good only as long as that string is unchanged.
  return answers.empty() ? std::string_view() : std::string_view(answers.front());
}

std::optional<ApplicationFolder> Read_Application_Folder(const std::string& directory,
                                                         std::string& error) {
  const int folder_fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd < 0) {
    error = directory + ": " + std::strerror(errno);
    return std::nullopt;
  }
  const FileDescriptor folder_file(folder_fd);
  // realpath allocates the text with malloc, hence free as the deleter. If it fails, the real path
  // is left empty.
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(directory.c_str(), nullptr),
                                                         &std::free);
  OpenFolder folder{folder_fd, real ? real.get() : ""};
  // closedir also closes the descriptor the listing was made from, and folder_fd is still needed
  // to open the files.
  const int list_fd = ::dup(folder_fd);
  DIR* listing = list_fd < 0 ? nullptr : ::fdopendir(list_fd);
  if (!listing) {
    if (list_fd >= 0) ::close(list_fd);
    error = directory + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::vector<std::string> names;
  // readdir returns null both at the end and on an error; only errno, cleared beforehand, tells
  // them apart.
  errno = 0;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  const int list_error = errno;
  ::closedir(listing);
  if (list_error) {
    error = directory + ": " + std::strerror(list_error);
    return std::nullopt;
  }
  // The system lists entries in no particular order; sorting by bytes makes the result repeatable.
  std::sort(names.begin(), names.end());
  ApplicationFolder out;
  for (std::string& name : names) {
    if (const forms::ApplicationForm* form = Form_Of_File_Name(name))
      out.applications.push_back(Read_Application(folder, name, *form));
    else
      out.left_out.push_back(std::move(name));
  }
  return out;
}

std::string Left_Out_Line(const std::vector<std::string>& names) {
  // Seven names show the first five followed by ", ...", while the number in front still says 7.
  constexpr std::size_t Shown = 5;
  std::string line = std::to_string(names.size()) +
                     (names.size() == 1 ? " name that fits" : " names that fit") +
                     " no kind of application left out: ";
  for (std::size_t i = 0; i < names.size() && i < Shown; ++i) {
    if (i) line += ", ";
    line += names[i];
  }
  if (names.size() > Shown) line += ", ...";
  return line;
}

}  // namespace review
