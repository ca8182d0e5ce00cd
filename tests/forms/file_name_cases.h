// Handles and the application file each is saved under: the handle without blanks, cut to the
// form's length, then the form's suffix.
#pragma once

#include <string>

#include "forms/application_form.h"

namespace test {

struct FileNameCase {
  const forms::ApplicationForm& form;
  std::string handle;  // code page 437
  std::string file;
};

inline const FileNameCase File_Name_Cases[] = {
    {forms::CoderForm, "Zip Zap", "ZipZ-cod.vkc"},
    {forms::HqBoardForm, "Zip Zap", "ZipZa-hq.vkc"},
    {forms::CourierForm, " Al ", "Al-cou.vkc"},
    {forms::MemberForm, "", "-mem.vkc"},
    {forms::MemberForm, "     ", "-mem.vkc"},
    {forms::DistroForm, " d  O g\xE0z ", "dOg\xE0-dis.vkc"},
    {forms::DistroForm, "\x8A\xE0 x", "\x8A\xE0x-dis.vkc"},
};

}  // namespace test
