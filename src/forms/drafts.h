// Answers kept for a door's caller whose call ended with a form open (the line dropped, the
// time or idle limit, the board ended the door): the next time the same caller opens the same
// kind of form, they are back. One file per caller and kind, in a folder of the sysop's that is
// never the shared upload folder, written whole as application files are, one answer a line.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forms/application_form.h"

namespace forms {

// The longest caller's part of a draft's name, before the hash that keeps longer ones apart.
inline constexpr std::size_t Most_Caller_Name_Bytes = 64;

// The part of a draft's file name that stands for a caller: the board's user record when it
// has one ("record-17"), else the alias ("alias-" and the alias with every byte but a letter
// or digit as %XX, so no two callers share one and none holds a "/", a "..", or a leading "-"
// or "."); empty when the caller has neither. A long alias is cut, and a hash of the whole
// name follows the cut.
std::string Caller_Key(long user_record, std::string_view alias);

// Where drafts go unless the sysop says: a folder beside the upload folder, named after it
// ("/bbs/uploads" keeps them in "/bbs/uploads-drafts").
std::filesystem::path Default_Drafts_Folder(const std::filesystem::path& upload_folder);
// Whether `folder` is the upload folder or inside it, where every caller's files are shared.
bool Inside_Upload_Folder(const std::filesystem::path& folder,
                          const std::filesystem::path& upload_folder);

class Drafts {
 public:
  // `caller` from Caller_Key.
  Drafts(std::filesystem::path folder, std::string caller)
      : folder_(std::move(folder)), caller_(std::move(caller)) {}

  std::filesystem::path File_For(const ApplicationForm& form) const;
  // The answers kept for this kind of form: a whole draft of it, every line fitting its field.
  std::optional<std::vector<std::string>> Load(const ApplicationForm& form) const;
  // Keeps the answers, in place of any kept before; answers all empty keep nothing (and remove
  // what was kept). The folder is made if it is not there. False, with errno, when it failed.
  bool Keep(const ApplicationForm& form, std::span<const std::string> answers) const;
  // The draft is done with: saved or left.
  void Drop(const ApplicationForm& form) const;

 private:
  std::filesystem::path folder_;
  std::string caller_;
};

}  // namespace forms
