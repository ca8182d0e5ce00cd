// Reading the bytes of one application file against its form: the answers line by line, and
// every way the file differs from what the form saves, in plain words.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "forms/application_form.h"

namespace review {

// Larger than this, a file is not read at all: the biggest form saves under 1 KiB.
inline constexpr std::size_t Largest_File_Bytes = 64 * 1024;

struct CheckedAnswers {
  // One answer for each field, in id order (CP437, as saved); an empty one where the file has
  // fewer lines. Lines past the form's last field are not answers.
  std::vector<std::string> answers;
  std::vector<std::string> problems;
};

// The form saves exactly one line per field, each of at most the field's width in characters
// 32..255, each ended by CR LF. A line ended by LF or CR alone still counts as a line.
CheckedAnswers Check_Application(const forms::ApplicationForm& form, std::string_view bytes);

// Whether an answer holds something other than blanks.
bool Is_Answered(std::string_view answer);

}  // namespace review
