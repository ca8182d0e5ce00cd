// Answers kept by the page from a form that a reload cut short, typed back into the same form
// as the applicant would: the keys that walk the form's links from field to field and type each
// answer. The form is new when they start, so every field is empty.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/core/loop/host_events.h"

namespace frontend::web {

// A field's neighbours, as Up, Down, Shift-Tab and Tab reach them; 0 or a number past the last
// field leads out of the form, and is never taken.
struct FieldLinks {
  std::uint8_t up = 0, down = 0, left = 0, right = 0;
};

// `links[i]` and `answers[i]` are field i + 1's; answers are code page 437 text. The walk starts
// in field `current` and takes the fewest keys to each field with an answer, in field order; a
// field no link reaches is left empty.
std::vector<core::KeyEvent> Keys_To_Fill(const std::vector<FieldLinks>& links, int current,
                                         const std::vector<std::string>& answers);

// The keys that choose topic `pick` of a menu of one topic a row.
std::vector<core::KeyEvent> Keys_To_Choose(int pick);

// The page's record of a form's answers, as it keeps them: the menu's topic and its name on the
// first line, then one line a field, as UTF-8 (an answer holds no control characters); and back,
// none for text that is not such a record.
struct KeptAnswers {
  int pick = 0;
  std::string name;
  std::vector<std::string> answers;  // code page 437
};
std::string Answer_Record(const KeptAnswers& kept);
std::optional<KeptAnswers> Read_Answer_Record(std::string_view record);

}  // namespace frontend::web
