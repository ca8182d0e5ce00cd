/*
 * Builds the text of the list and of the viewer from an application, without touching the screen.
 * List rows and their heading start as blanks and are filled at the same fixed columns, which
 * keeps them aligned. The viewer's lines vary in number: a summary, the answers if they were read,
 * then the problems.
 */
#include "review/review_rows.h"

#include <algorithm>
#include <ctime>
#include <string_view>

#include "review/export_text.h"
#include "review/form_labels.h"
#include "text/cp437.h"

namespace review {

namespace {

// Labels up to this long stand beside their answers; a longer one has a line of its own above.
constexpr std::size_t Label_Width = 18;

// Overwrites in place, so the row keeps its length as long as the column and width stay inside it.
// The column counts from 1, and text beyond the width is cut.
void Put(std::string& row, int column, std::string_view text, std::size_t width) {
  const auto at = static_cast<std::size_t>(column - 1);
  const std::string_view cut = text.substr(0, std::min(width, text.size()));
  row.replace(at, cut.size(), cut);
}

}  // namespace

std::string Shown_Date(const FileTime& time) {
  // Sixteen blanks are as wide as a date with a four-digit year.
  if (!time.known) return std::string(16, ' ');
  const std::time_t seconds = static_cast<std::time_t>(time.seconds);
  std::tm local{};
  if (!::localtime_r(&seconds, &local)) return std::string(16, ' ');
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::string Shown_Name(const std::string& file_name) {
  return text::Utf8_To_Cp437(Name_Utf8(file_name));
}

std::string List_Heading() {
  std::string row(Row_Width, ' ');
  Put(row, Kind_Column, "KIND", 8);
  Put(row, Handle_Column, "HANDLE", 21);
  Put(row, Date_Column, "SAVED", 16);
  // Starts one column early so that its six letters end in column 55, where the counts below end.
  Put(row, Count_Column - 1, "FIELDS", 6);
  Put(row, File_Column, "FILE", 14);
  return row;
}

std::string List_Row(const Application& app) {
  std::string row(Row_Width, ' ');
  Put(row, Kind_Column, Kind_Name(app.form->kind), 8);
  std::string handle(app.Handle());
  Put(row, Handle_Column, handle, 21);
  Put(row, Date_Column, Shown_Date(app.modified), 16);
  if (!app.answers.empty()) {
    std::string count =
        std::to_string(app.Answered()) + "/" + std::to_string(app.form->fields.size());
    // Pads on the left to five: "7/13" gets one blank and "13/13" none. The inner min keeps the
    // subtraction from wrapping round for a longer count.
    count.insert(0, 5 - std::min<std::size_t>(count.size(), 5), ' ');
    Put(row, Count_Column, count, 5);
  }
  if (!app.Well_Formed()) row[Mark_Column - 1] = Not_Well_Formed_Mark;
  // What is left of the row from this column is 13 characters; a longer file name is cut there.
  Put(row, File_Column, Shown_Name(app.file_name),
      static_cast<std::size_t>(Row_Width - File_Column + 1));
  return row;
}

std::vector<std::string> Answer_Lines(const Application& app) {
  std::vector<std::string> lines;
  // One blank wider than the longest label that fits, so label and answer never touch and the
  // answers line up in column 20.
  const std::string pad(Label_Width + 1, ' ');
  const auto beside = [&](std::string_view label, std::string_view value) {
    if (label.size() > Label_Width) {
      lines.emplace_back(label);
      lines.push_back(pad + std::string(value));
    } else {
      std::string line(label);
      line.resize(Label_Width + 1, ' ');
      lines.push_back(line + std::string(value));
    }
  };
  beside("Kind", Kind_Name(app.form->kind));
  beside("Saved", Shown_Date(app.modified));
  beside("Fields answered", app.answers.empty() ? std::string("none read")
                                                : std::to_string(app.Answered()) + " of " +
                                                      std::to_string(app.form->fields.size()));
  lines.emplace_back();
  // The loop runs over the labels, so answers that are not empty must hold one for each label.
  const auto labels = Field_Labels(*app.form);
  if (!app.answers.empty())
    for (std::size_t i = 0; i < labels.size(); ++i) beside(labels[i], app.answers[i]);
  if (!app.Well_Formed()) {
    // Sets the problems apart from the answers; without answers the blank line after the summary
    // already does so.
    if (!app.answers.empty()) lines.emplace_back();
    lines.emplace_back("Not as the form saves it:");
    for (const std::string& problem : app.problems) lines.push_back("  " + problem);
  }
  return lines;
}

}  // namespace review
