/*
 * Holds the label tables of the application forms and finds the form, labels or name that belong
 * to a file or kind. A file name leads to a form through its suffix, and that form's kind then
 * picks its label table and its display name. The spans returned here point into constant tables,
 * so callers may keep them for the whole run.
 */
#include "review/form_labels.h"

#include <array>
#include <cstddef>

#include "text/ascii_case.h"

namespace review {

namespace {

// Position is the link to the answers: entry i labels the field with index i, so a label may not
// be moved or dropped without the same change to the form.
constexpr std::array<std::string_view, 13> Coder_Labels = {
    "Handle",
    "Affiliations",
    "City, ST.",
    "Real Name",
    "Voice Number",
    "Years Coding",
    "Exp. Programming",
    "Years Using PPL",
    "Hours/Day Coding",
    "Basiclly I Code",
    "List Your 3 Best Programming Languages",
    "Last Time You Coded a PPE",
    "Have You Ever Released a PPE",
};

constexpr std::array<std::string_view, 19> Courier_Labels = {
    "Handle",
    "Affiliations",
    "City, ST.",
    "Real Name",
    "Voice Number",
    "# of Modems/Speeds",
    "Age/Years Modeming",
    "Avg Time/Week Modeming",
    "Call Out Every X days",
    "Avg Megs/Week Moved",
    "User Ref 1",
    "User Ref 2",
    "User Ref 3",
    "Best Board 1",
    "Best Board 2",
    "Best Board 3",
    "Newest Warez 1",
    "Newest Warez 2",
    "Newest Warez 3",
};

constexpr std::array<std::string_view, 18> Member_Labels = {
    "Handle",
    "Affiliations",
    "City, ST.",
    "Real Name",
    "Voice Number",
    "# of Modems/Speeds",
    "Age/Years Modeming",
    "Avg Time/Week Modeming",
    "Call Out Every X days",
    "Avg Megs/Week Moved",
    "User Ref 1",
    "User Ref 2",
    "User Ref 3",
    "Best Board 1",
    "Best Board 2",
    "Best Board 3",
    "What Can You Do For VKC 1",
    "What Can You Do For VKC 2",
};

// The board's own affiliations are asked under the board's heading, apart from the applicant's.
constexpr std::array<std::string_view, 15> Board_Labels = {
    "Handle",         "Affiliations",       "City, ST.",      "Real Name",       "Voice Number",
    "Name/Nodes/NUP", "Board Affiliations", "Node Number[s]", "Software/Yrs Up", "HD Space",
    "Total Users",    "Avg Calls/Day",      "Tape Backup",    "Local Users",     "Avg Ul's/Day",
};

// Both the order handed out by All_Forms and the order in which Form_Of_File_Name tries the
// suffixes.
constexpr std::array<const forms::ApplicationForm*, 5> Forms = {
    &forms::CoderForm, &forms::CourierForm, &forms::MemberForm, &forms::DistroForm,
    &forms::HqBoardForm};

// Only the name is folded to lower case, so the suffix must already be in lower case to match.
bool Ends_With_Folded(std::string_view name, std::string_view suffix) {
  // For a name shorter than the suffix the subtraction below would wrap round to a huge position
  // and substr would throw.
  if (name.size() < suffix.size()) return false;
  const std::string_view tail = name.substr(name.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i)
    if (text::Ascii_Lower(tail[i]) != suffix[i]) return false;
  return true;
}

}  // namespace

std::span<const std::string_view> Field_Labels(const forms::ApplicationForm& form) {
  switch (form.kind) {
    case forms::ApplicationKind::Coder:
      return Coder_Labels;
    case forms::ApplicationKind::Courier:
      return Courier_Labels;
    case forms::ApplicationKind::Member:
      return Member_Labels;
    // Distro, HqBoard and PaySite all come here and share the board labels.
    default:
      return Board_Labels;
  }
}

std::string_view Kind_Name(forms::ApplicationKind kind) {
  switch (kind) {
    case forms::ApplicationKind::Coder:
      return "CODER";
    case forms::ApplicationKind::Courier:
      return "COURIER";
    case forms::ApplicationKind::Member:
      return "MEMBER";
    case forms::ApplicationKind::PaySite:
      return "PAY SITE";
    case forms::ApplicationKind::Distro:
      return "DISTRO";
    case forms::ApplicationKind::HqBoard:
      return "HQ BOARD";
  }
  // Reached only by a value that is none of the enumerators above.
  return "";
}

std::span<const forms::ApplicationForm* const> All_Forms() {
  return Forms;
}

// The first form that fits wins, so the table's order would decide if one suffix were the tail of
// another. Callers must allow for a null result.
const forms::ApplicationForm* Form_Of_File_Name(std::string_view file_name) {
  for (const forms::ApplicationForm* form : Forms)
    if (Ends_With_Folded(file_name, form->suffix)) return form;
  return nullptr;
}

}  // namespace review
