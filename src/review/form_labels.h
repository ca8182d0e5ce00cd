// The names of the forms' fields as a reviewer reads them: the labels the backdrops show beside
// or above each field, numbered where one heading stands over several fields, and each name used
// once in its form, so that it can head a column or name a key.
#pragma once

#include <span>
#include <string_view>

#include "forms/application_form.h"

namespace review {

// One label for each field of the form, in id order (CP437, as on the backdrop).
std::span<const std::string_view> Field_Labels(const forms::ApplicationForm& form);

// The kind as the main menu names it: CODER, COURIER, MEMBER, DISTRO, HQ BOARD.
std::string_view Kind_Name(forms::ApplicationKind kind);

// The five forms in menu order.
std::span<const forms::ApplicationForm* const> All_Forms();

// The form whose file name suffix ends `file_name` (in either case, as a DOS board may have
// renamed it); none for a name that fits no kind.
const forms::ApplicationForm* Form_Of_File_Name(std::string_view file_name);

}  // namespace review
