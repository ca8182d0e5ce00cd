/*
 * Keeps a caller's unfinished answers on disk and reads them back. Caller_Key turns a user record
 * or an alias into a name part, and File_For joins it with the form's suffix, so that Load, Keep
 * and Drop all reach the same file. Keep writes a temporary file and renames it over the old
 * draft, while Load accepts a file only if it matches the form line for line. With an empty caller
 * key all three do nothing.
 */
#include "forms/drafts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "forms/application_file.h"
#include "forms/whole_file.h"
#include "host/held_signals.h"

namespace forms {

namespace {

// A draft is a few hundred bytes; anything much larger is not one.
constexpr off_t Most_Draft_Bytes = 64 * 1024;
constexpr std::string_view Line_End = "\r\n";

std::string Hex(std::uint64_t value, int digits) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string s(static_cast<std::size_t>(digits), '0');
  // Fills from the last digit backwards, so short values keep their leading zeros: 10 in two
  // digits is "0A".
  for (int i = digits - 1; i >= 0; --i, value >>= 4)
    s[static_cast<std::size_t>(i)] = Digits[value & 15];
  return s;
}

// FNV-1a: enough to keep two long names that share their first bytes apart.
std::uint64_t Hash(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (char c : bytes) {
    // Without the cast a byte above 127 could be sign-extended and flip the upper bits of the hash
    // too.
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

bool Plain(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The size from fstat fixes how much is read. A file that shrinks meanwhile ends in a short read
// and gives nothing, while an empty file gives an empty string.
std::optional<std::string> Read_Small_File(const std::filesystem::path& path) {
  // Never waits on a FIFO or a device in the file's place.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::string> bytes;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= Most_Draft_Bytes) {
    std::string s(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    while (got < s.size()) {
      const ssize_t n = ::read(fd, s.data() + got, s.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (got == s.size()) bytes = std::move(s);
  }
  ::close(fd);
  return bytes;
}

}  // namespace

std::string Caller_Key(long user_record, std::string_view alias) {
  if (user_record > 0) return "record-" + std::to_string(user_record);
  if (alias.empty()) return {};
  std::string name;
  for (char c : alias) {
    if (Plain(c)) {
      name += c;
    } else {
      name += '%';
      name += Hex(static_cast<unsigned char>(c), 2);
    }
  }
  if (name.size() > Most_Caller_Name_Bytes) {
    name.resize(Most_Caller_Name_Bytes);
    // Not in the middle of a %XX.
    const std::size_t percent = name.rfind('%');
    // A % at index 62 has room for only one digit in 64 bytes (62 + 3 > 64), so the name is cut to
    // 62; one at 61 ends exactly at 64 and stays.
    if (percent != std::string::npos && percent + 3 > name.size()) name.resize(percent);
    // A "~" in an alias is written %7E, so a cut name can never equal one that was short enough to
    // keep.
    name += "~" + Hex(Hash(alias), 16);
  }
  return "alias-" + name;
}

std::filesystem::path Default_Drafts_Folder(const std::filesystem::path& upload_folder) {
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(upload_folder, error);
  if (error) full = upload_folder;
  // An upload folder of "." with the program in /bbs becomes "/bbs/" here, and so ends as
  // "/bbs-drafts".
  full = full.lexically_normal();
  if (!full.has_filename()) full = full.parent_path();  // "/bbs/uploads/" is "/bbs/uploads"
  if (full.filename().empty() || full == full.root_path()) return full / "vkcappgen-drafts";
  return full.parent_path() / (full.filename().string() + "-drafts");
}

bool Inside_Upload_Folder(const std::filesystem::path& folder,
                          const std::filesystem::path& upload_folder) {
  std::error_code error;
  // Resolves links in the part of the path that exists, so a drafts folder not yet made can be
  // compared as well.
  const std::filesystem::path drafts = std::filesystem::weakly_canonical(folder, error);
  if (error) return false;
  const std::filesystem::path uploads = std::filesystem::weakly_canonical(upload_folder, error);
  if (error) return false;
  // Compares whole path parts, not characters: "/bbs/uploads-drafts" is not inside "/bbs/uploads".
  const auto mismatch = std::mismatch(uploads.begin(), uploads.end(), drafts.begin(), drafts.end());
  // Every part of the upload folder's path begins the drafts folder's (a trailing empty part of
  // "/bbs/up/" aside).
  return mismatch.first == uploads.end() ||
         (mismatch.first->empty() && std::next(mismatch.first) == uploads.end());
}

std::filesystem::path Drafts::File_For(const ApplicationForm& form) const {
  // "-cod.vkc" gives "record-17-cod.draft".
  std::string_view kind = form.suffix;
  kind = kind.substr(0, kind.rfind('.'));
  return folder_ / (caller_ + std::string(kind) + ".draft");
}

std::optional<std::vector<std::string>> Drafts::Load(const ApplicationForm& form) const {
  if (caller_.empty()) return std::nullopt;
  const std::optional<std::string> bytes = Read_Small_File(File_For(form));
  if (!bytes) return std::nullopt;
  std::vector<std::string> answers;
  std::string_view rest = *bytes;
  for (const FormField& field : form.fields) {
    const std::size_t end = rest.find(Line_End);
    // Each answer needs its line end, so a draft with fewer lines than the form has fields is
    // refused.
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view answer = rest.substr(0, end);
    if (answer.size() > field.mask.size()) return std::nullopt;
    if (std::any_of(answer.begin(), answer.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 32; }))
      return std::nullopt;
    answers.emplace_back(answer);
    rest.remove_prefix(end + Line_End.size());
  }
  // Bytes left after the last field mean more lines than this form has.
  if (!rest.empty()) return std::nullopt;
  return answers;
}

bool Drafts::Keep(const ApplicationForm& form, std::span<const std::string> answers) const {
  if (caller_.empty()) return true;
  // This also holds for an empty span, which therefore drops the draft.
  if (std::all_of(answers.begin(), answers.end(), [](const std::string& a) { return a.empty(); })) {
    Drop(form);
    return true;
  }
  // Callers' answers are theirs: a folder made here is the sysop's alone.
  if (::mkdir(folder_.c_str(), 0700) != 0 && errno != EEXIST) return false;
  const std::filesystem::path target = File_For(form);
  // Declared before the file, so it is destroyed after it: a temporary left by a failed step is
  // removed while signals are still held.
  const host::HeldSignals hold;
  WholeFile file;
  return file.Write(folder_, target.filename().string(), Application_File_Content(answers), 0600) &&
         file.Replace(target);
}

void Drafts::Drop(const ApplicationForm& form) const {
  if (caller_.empty()) return;
  // Keep can reach this from DraftKeeper's destructor during unwinding, where an escaping
  // exception would end the program; with an error_code a failed removal does not throw.
  std::error_code ignored;
  std::filesystem::remove(File_For(form), ignored);
}

}  // namespace forms
