// The application files of a folder as text for other programs: CSV (RFC 4180: CR LF between
// records, a field quoted when it holds a comma, a quote, a line end or a blank at either end)
// or JSON, both in UTF-8. One record per file: its name, kind, modified time (ISO 8601, UTC),
// problems, then each answer under its field's label.
//
// CSV has one header row: file, kind, modified, problems, then the labels of all five forms, the
// fields they share (handle, affiliations, ...) in one column. A record leaves the columns of
// other kinds empty; its problems are joined by "; ".
//
// JSON is an array of objects {"file", "kind", "modified", "problems": [...], "answers": {label:
// answer}}; "answers" holds every label of the kind, empty where unanswered or unread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "review/application_folder.h"

namespace review {

// The labels of the CSV header after its four first columns, in order.
std::vector<std::string_view> Csv_Answer_Columns();

std::string Csv_Text(const std::vector<Application>& applications);
std::string Json_Text(const std::vector<Application>& applications);

// An answer in UTF-8: each CP437 character as its glyph; a control character, which no answer
// can hold, as U+FFFD.
std::string Answer_Utf8(std::string_view cp437);
// A host file name in UTF-8: valid UTF-8 as it is, any other byte as U+FFFD.
std::string Name_Utf8(std::string_view name);
// "2026-12-26T07:46:14Z"; empty for an unknown time.
std::string Iso_Time(const FileTime& time);

}  // namespace review
