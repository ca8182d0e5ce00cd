/*
 * Checks a shared object by its own headers before it is loaded. Module_File_Problem opens the
 * path and closes the descriptor after Problem_Of has read the ELF header and the program header
 * table and compared the segments with the file's size. An empty string means that no problem was
 * found; otherwise the text names the path and the reason.
 */
#include "frontend/core/module/module_file.h"

#include <elf.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "host/regular_file.h"

namespace frontend::core {

namespace {

using Header = Elf64_Ehdr;
using ProgramHeader = Elf64_Phdr;

// One pread may return fewer bytes than asked for, so it goes on until size is used up. End of
// file counts as failure, like an error.
bool Read_At(int fd, void* to, std::size_t size, off_t at) {
  auto* bytes = static_cast<char*>(to);
  while (size > 0) {
    const ssize_t n = ::pread(fd, bytes, size, at);
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
    at += n;
  }
  return true;
}

std::string Problem_Of(int fd, const std::string& path, std::uint64_t size) {
  Header header{};
  if (!Read_At(fd, &header, sizeof header, 0) ||
      std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_type != ET_DYN || header.e_phentsize != sizeof(ProgramHeader))
    return path + " is not a shared object of this machine";
  const std::uint64_t table_end =
      header.e_phoff + std::uint64_t{header.e_phnum} * sizeof(ProgramHeader);
  if (table_end > size) return path + " is cut short";
  std::vector<ProgramHeader> segments(header.e_phnum);
  if (!Read_At(fd, segments.data(), segments.size() * sizeof(ProgramHeader),
               static_cast<off_t>(header.e_phoff)))
    return path + " is cut short";
  for (const ProgramHeader& segment : segments) {
    if (segment.p_type != PT_LOAD && segment.p_type != PT_DYNAMIC) continue;
    // Compared by subtraction, so that a huge p_filesz cannot wrap a sum; the first test keeps the
    // subtraction from wrapping. With size 1000, p_offset 900 and p_filesz 200, 200 > 100 means
    // cut short.
    if (segment.p_offset > size || segment.p_filesz > size - segment.p_offset)
      return path + " is cut short (" + std::to_string(size) + " bytes; its parts reach " +
             std::to_string(segment.p_offset + segment.p_filesz) + ")";
  }
  return {};
}

}  // namespace

std::string Module_File_Problem(const std::string& path) {
  // A FIFO is never opened, so nothing waits for a writer.
  const host::OpenedFile file = host::Open_Regular_File(path);
  if (file.error != 0) return "cannot open " + path + ": " + std::strerror(file.error);
  if (!file.Regular()) return path + " is not a regular file";
  const std::string problem =
      Problem_Of(file.fd, path, static_cast<std::uint64_t>(file.st.st_size));
  ::close(file.fd);
  return problem;
}

}  // namespace frontend::core
