// Handles and the application file each is saved under: the handle without blanks, cut to the
// form's length, then the form's suffix, with "_" first where the name would start with "-"; a
// name DOS would refuse is not saved.
#pragma once

#include <string>

#include "forms/application_form.h"

namespace test {

struct FileNameCase {
  const forms::ApplicationForm& form;
  std::string handle;  // code page 437
  std::string file;
  std::string refused = {};  // why the save is refused, as the error box says; empty: saved
};

inline const FileNameCase File_Name_Cases[] = {
    {forms::CoderForm, "Zip Zap", "ZipZ-cod.vkc"},
    {forms::HqBoardForm, "Zip Zap", "ZipZa-hq.vkc"},
    {forms::CourierForm, " Al ", "Al-cou.vkc"},
    {forms::MemberForm, "", "_-mem.vkc"},
    {forms::MemberForm, "     ", "_-mem.vkc"},
    {forms::CoderForm, " -Zip", "_Zip-cod.vkc"},
    {forms::HqBoardForm, "- -", "_--hq.vkc"},
    {forms::CourierForm, "a-", "a--cou.vkc"},
    {forms::DistroForm, " d  O g\xE0z ", "dOg\xE0-dis.vkc"},
    {forms::DistroForm, "\x8A\xE0 x", "\x8A\xE0x-dis.vkc"},
    {forms::CoderForm, "a.b", "a.b-cod.vkc"},
    {forms::CoderForm, ".hid den", ".hid-cod.vkc", "A file name cannot start with a dot."},
    {forms::HqBoardForm, " ..", "..-hq.vkc", "A file name cannot start with a dot."},
    {forms::MemberForm, " . x", ".x-mem.vkc", "A file name cannot start with a dot."},
    {forms::CourierForm, "a/b", "a/b-cou.vkc", "A file name cannot hold the character \"/\"."},
    {forms::DistroForm, "wh?", "wh?-dis.vkc", "A file name cannot hold the character \"?\"."},
};

}  // namespace test
