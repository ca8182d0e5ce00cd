/*
 * Splits a file into lines in one pass, storing an answer for each line that has a field and
 * tallying departures from the saved form. LineScan keeps a count and the first occurrence of each
 * kind of departure, and these become one sentence per kind after the loop. A departure never
 * stops the scan, so answers are returned even beside problems.
 */
#include "review/application_check.h"

namespace review {

namespace {

constexpr char CR = 13;
constexpr char LF = 10;

// What a field can hold: any character the editor lets one type.
bool Holdable(char c) {
  // Without the cast, CP437 codes from 80h up would be negative where char is signed, and would be
  // refused.
  return static_cast<unsigned char>(c) >= 32;
}

// "the first is line 3" for one, "line 3" and how many more for several.
std::string First_And_More(std::string_view what, int first_line, int count) {
  std::string text = std::string(what) + " on line " + std::to_string(first_line);
  if (count > 1) text += " and " + std::to_string(count - 1) + " more";
  return text;
}

struct LineScan {
  int lines = 0;
  int bad_endings = 0, first_bad_ending = 0;
  int bad_bytes = 0, first_bad_byte_line = 0;
  unsigned first_bad_byte = 0;
  int too_long = 0, first_too_long = 0;
};

}  // namespace

bool Is_Answered(std::string_view answer) {
  return answer.find_first_not_of(' ') != std::string_view::npos;
}

CheckedAnswers Check_Application(const forms::ApplicationForm& form, std::string_view bytes) {
  const std::size_t fields = form.fields.size();
  CheckedAnswers out;
  out.answers.resize(fields);
  LineScan scan;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = at;
    while (end < bytes.size() && bytes[end] != CR && bytes[end] != LF) ++end;
    const std::string_view line = bytes.substr(at, end - at);
    const int number = ++scan.lines;
    std::size_t next = end;
    // Only the CR LF pair counts as a proper ending. "ab", LF, "c" gives two lines, both with bad
    // endings: the first has LF alone, the second nothing.
    if (end + 1 < bytes.size() && bytes[end] == CR && bytes[end + 1] == LF) {
      next = end + 2;
    } else {
      if (!scan.bad_endings++) scan.first_bad_ending = number;
      // At the end of the file there is no byte to step over, and next equals the size, which ends
      // the loop.
      next = end < bytes.size() ? end + 1 : end;
    }
    for (char c : line) {
      if (Holdable(c)) continue;
      if (!scan.bad_bytes++) {
        scan.first_bad_byte_line = number;
        scan.first_bad_byte = static_cast<unsigned char>(c);
      }
    }
    // Lines past the last field still count and have their bytes checked, but are not stored.
    if (static_cast<std::size_t>(number) <= fields) {
      out.answers[static_cast<std::size_t>(number) - 1] = std::string(line);
      const std::size_t width = form.fields[static_cast<std::size_t>(number) - 1].mask.size();
      if (line.size() > width && !scan.too_long++) scan.first_too_long = number;
    }
    at = next;
  }
  if (static_cast<std::size_t>(scan.lines) != fields)
    out.problems.push_back(std::to_string(scan.lines) + (scan.lines == 1 ? " line" : " lines") +
                           ", the form has " + std::to_string(fields));
  if (scan.bad_endings)
    out.problems.push_back(
        First_And_More("no CR LF at the end of the line", scan.first_bad_ending, scan.bad_endings));
  if (scan.bad_bytes) {
    constexpr std::string_view Hex = "0123456789ABCDEF";
    // The high and low four bits each pick a digit: byte 26 gives "1A".
    const std::string code{Hex[scan.first_bad_byte >> 4], Hex[scan.first_bad_byte & 15]};
    out.problems.push_back(First_And_More(std::string("byte ") + code + "h that no answer can hold",
                                          scan.first_bad_byte_line, scan.bad_bytes));
  }
  if (scan.too_long)
    out.problems.push_back(
        First_And_More("an answer longer than its field", scan.first_too_long, scan.too_long));
  return out;
}

}  // namespace review
