/*
 * Turns application records into one CSV or JSON text in UTF-8. File names are checked as UTF-8
 * while answers and labels are converted from CP437, and only then does the CSV or JSON quoting
 * take place. CSV merges the labels of all forms into one set of columns, so every row has the
 * same shape; JSON gives each record just the labels of its own form. Both pair an answer with its
 * label by position.
 */
#include "review/export_text.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "review/form_labels.h"
#include "text/cp437.h"

namespace review {

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";

bool Needs_Quotes(std::string_view field) {
  // front() and back() below need at least one character.
  if (field.empty()) return false;
  return field.find_first_of(",\"\r\n") != std::string_view::npos || field.front() == ' ' ||
         field.back() == ' ' || field.front() == '\t' || field.back() == '\t';
}

void Append_Csv_Field(std::string& out, std::string_view field) {
  if (!Needs_Quotes(field)) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    // A quote inside the field is doubled: a"b is written as "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void Append_Json_String(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    // Unsigned, so that bytes from 80h up are not negative and taken for control characters.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", u);
      out += escape;
    } else {
      out += c;
    }
  }
  out += '"';
}

std::string Problems_Line(const std::vector<std::string>& problems) {
  std::string line;
  for (const std::string& p : problems) {
    if (!line.empty()) line += "; ";
    line += p;
  }
  return line;
}

// The answer of the field with this label, in UTF-8, or empty.
std::string Answer_Under(const Application& app, std::size_t field) {
  // A file that could not be read has no answers, so its fields come out empty.
  return field < app.answers.size() ? Answer_Utf8(app.answers[field]) : std::string();
}

}  // namespace

std::string Answer_Utf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() + cp437.size() / 2);
  for (char c : cp437) {
    const auto u = static_cast<unsigned char>(c);
    // Codes 20h to 7Fh are the same in UTF-8, lower ones become the replacement character, and the
    // rest go through the table.
    if (u < 0x80 && u >= 0x20)
      out += c;
    else if (u < 0x20)
      out += Replacement;
    else
      text::Append_Utf8(out, text::Cp437_Unicode[u]);
  }
  return out;
}

std::string Name_Utf8(std::string_view name) {
  std::string out;
  std::size_t i = 0;
  while (i < name.size()) {
    const std::size_t start = i;
    const char32_t c = text::Decode_Utf8(name, i);
    // Decoding gives U+FFFD for bad bytes as well as for a real U+FFFD in the name; comparing the
    // bytes consumed tells the two apart.
    const bool valid = c != 0xFFFD || name.substr(start, i - start) == Replacement;
    if (valid && c >= 0x20)
      out.append(name.substr(start, i - start));
    else
      out += Replacement;
  }
  return out;
}

std::string Iso_Time(const FileTime& time) {
  if (!time.known) return "";
  const std::time_t seconds = static_cast<std::time_t>(time.seconds);
  std::tm utc{};
  // A year too large for tm gives null, and the time is then left empty like an unknown one.
  // Second 0 gives 1970-01-01T00:00:00Z.
  if (!::gmtime_r(&seconds, &utc)) return "";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// Columns stand in the order their labels first appear, and a label shared by several forms gets
// one column. A shared label must therefore be spelled alike in each form.
std::vector<std::string_view> Csv_Answer_Columns() {
  std::vector<std::string_view> columns;
  for (const forms::ApplicationForm* form : All_Forms())
    for (std::string_view label : Field_Labels(*form))
      if (std::find(columns.begin(), columns.end(), label) == columns.end())
        columns.push_back(label);
  return columns;
}

std::string Csv_Text(const std::vector<Application>& applications) {
  const std::vector<std::string_view> columns = Csv_Answer_Columns();
  std::string out;
  out.reserve(512 + applications.size() * 600);
  out += "file,kind,modified,problems";
  for (std::string_view label : columns) {
    out += ',';
    Append_Csv_Field(out, Answer_Utf8(label));
  }
  out += "\r\n";
  // Where each column's answer is in each kind's answers.
  std::vector<std::vector<int>> field_of_column;
  for (const forms::ApplicationForm* form : All_Forms()) {
    const auto labels = Field_Labels(*form);
    std::vector<int>& fields = field_of_column.emplace_back();
    for (std::string_view column : columns) {
      const auto it = std::find(labels.begin(), labels.end(), column);
      // -1 marks a column this form has no field for.
      fields.push_back(it == labels.end() ? -1 : static_cast<int>(it - labels.begin()));
    }
  }
  const auto forms = All_Forms();
  for (const Application& app : applications) {
    // The form is found by its address, and its position picks the row of field_of_column, which
    // was filled in the same order. app.form must therefore be one of All_Forms().
    const auto kind =
        static_cast<std::size_t>(std::find(forms.begin(), forms.end(), app.form) - forms.begin());
    Append_Csv_Field(out, Name_Utf8(app.file_name));
    out += ',';
    Append_Csv_Field(out, Kind_Name(app.form->kind));
    out += ',';
    out += Iso_Time(app.modified);
    out += ',';
    Append_Csv_Field(out, Problems_Line(app.problems));
    for (int field : field_of_column[kind]) {
      // The comma is written even for a column without a field, so later answers stay under their
      // own headings.
      out += ',';
      if (field >= 0) Append_Csv_Field(out, Answer_Under(app, static_cast<std::size_t>(field)));
    }
    out += "\r\n";
  }
  return out;
}

std::string Json_Text(const std::vector<Application>& applications) {
  std::string out;
  out.reserve(16 + applications.size() * 900);
  out += '[';
  bool first = true;
  for (const Application& app : applications) {
    out += first ? "\n  {\"file\": " : ",\n  {\"file\": ";
    first = false;
    Append_Json_String(out, Name_Utf8(app.file_name));
    out += ", \"kind\": ";
    Append_Json_String(out, Kind_Name(app.form->kind));
    out += ", \"modified\": ";
    Append_Json_String(out, Iso_Time(app.modified));
    out += ", \"problems\": [";
    for (std::size_t i = 0; i < app.problems.size(); ++i) {
      if (i) out += ", ";
      Append_Json_String(out, app.problems[i]);
    }
    out += "], \"answers\": {";
    const auto labels = Field_Labels(*app.form);
    // The loop runs over labels, not answers, so an unread file still lists each label with an
    // empty string.
    for (std::size_t i = 0; i < labels.size(); ++i) {
      if (i) out += ", ";
      Append_Json_String(out, Answer_Utf8(labels[i]));
      out += ": ";
      Append_Json_String(out, Answer_Under(app, i));
    }
    out += "}}";
  }
  // With no applications the text is just [] and a line feed.
  out += first ? "]\n" : "\n]\n";
  return out;
}

}  // namespace review
