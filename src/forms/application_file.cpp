#include "forms/application_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "forms/held_signals.h"
#include "text/cp437.h"

namespace forms {

namespace {

constexpr std::string_view Line_End = "\r\n";
// What a DOS file name cannot hold besides the control characters.
constexpr std::string_view Refused_Characters = "\"*+,/:;<=>?[\\]|";
constexpr int Temporary_Name_Tries = 100;

std::string Plain_Reason(int error) {
  return std::generic_category().message(error) + ".";
}

// An open file that is closed, and its name removed, unless it was handed over.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }

  // A new file beside `target`, under a name nobody else holds; false with errno set.
  bool Create(const std::filesystem::path& target) {
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about "." + a string.
    std::string base = ".";
    base += target.filename().string();
    base += '.';
    base += std::to_string(::getpid());
    for (int n = 0; n < Temporary_Name_Tries; ++n) {
      const std::filesystem::path path = target.parent_path() / (base + "." + std::to_string(n));
      fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ >= 0) {
        path_ = path;
        return true;
      }
      if (errno != EEXIST) return false;
    }
    return false;
  }

  bool Write_All(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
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

  // Flushed to the disk and closed: only then may it take the target's place.
  bool Flush_And_Close() {
    if (::fsync(fd_) != 0) return false;
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

  bool Rename_To(const std::filesystem::path& target) {
    if (std::rename(path_.c_str(), target.c_str()) != 0) return false;
    path_.clear();
    return true;
  }

 private:
  int fd_ = -1;
  std::filesystem::path path_;
};

}  // namespace

std::string Application_File_Name(const ApplicationForm& form, std::string_view handle) {
  std::string prefix;
  for (char c : handle) {
    if (c == ' ') continue;
    if (prefix.size() == form.prefix_length) break;
    prefix += c;
  }
  return prefix + std::string(form.suffix);
}

std::filesystem::path Application_File_Path(const ApplicationForm& form,
                                            std::span<const std::string> answers,
                                            const std::filesystem::path& directory) {
  // The host sees the handle's characters as their Unicode forms; the content stays CP437.
  return directory /
         text::Cp437_To_Utf8(Application_File_Name(form, answers.empty() ? "" : answers[0]));
}

std::optional<std::string> Unacceptable_Name(std::string_view prefix) {
  // On the host such a name would also be a hidden file, which the board's sysop would miss.
  if (prefix.starts_with('.')) return "A file name cannot start with a dot.";
  for (char c : prefix) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127)
      return "A file name cannot hold the control character " + std::to_string(code) + ".";
    if (Refused_Characters.find(c) != std::string_view::npos)
      return std::string("A file name cannot hold the character \"") + c + "\".";
  }
  return std::nullopt;
}

std::string Application_File_Content(std::span<const std::string> answers) {
  std::string content;
  for (const std::string& answer : answers) {
    content += answer;
    content += Line_End;
  }
  return content;
}

std::optional<SaveFailure> Write_Application_File(const ApplicationForm& form,
                                                  std::span<const std::string> answers,
                                                  const std::filesystem::path& directory) {
  const std::string name = Application_File_Name(form, answers.empty() ? "" : answers[0]);
  const std::string_view prefix =
      std::string_view(name).substr(0, name.size() - form.suffix.size());
  if (auto refused = Unacceptable_Name(prefix)) return SaveFailure{name, *refused};

  const std::filesystem::path target = Application_File_Path(form, answers, directory);
  // A signal that ends the program takes effect once the temporary file is renamed into place or
  // removed, never in between, where it would stay behind.
  const HeldSignals hold;
  TemporaryFile file;
  if (!file.Create(target) || !file.Write_All(Application_File_Content(answers)) ||
      !file.Flush_And_Close() || !file.Rename_To(target))
    return SaveFailure{name, Plain_Reason(errno)};
  return std::nullopt;
}

}  // namespace forms
