// What the review screens show of an application, as CP437 text: one row of the list (kind,
// handle, date, answered fields, a mark for a file that is not well-formed, file name) and the
// lines of the viewer (each answer beside its field's label, then what is wrong).
#pragma once

#include <string>
#include <vector>

#include "review/application_folder.h"

namespace review {

// Columns of a list row, counted from 1 after the pointer mark's column.
inline constexpr int Kind_Column = 2;
inline constexpr int Handle_Column = 11;
inline constexpr int Date_Column = 33;
inline constexpr int Count_Column = 51;  // "13/13", right-aligned in five
inline constexpr int Mark_Column = 57;
inline constexpr int File_Column = 59;
inline constexpr int Row_Width = 71;
inline constexpr char Not_Well_Formed_Mark = '!';

std::string List_Heading();
std::string List_Row(const Application& app);
// The file's time in the local time zone, "2026-12-26 07:46"; blanks when unknown.
std::string Shown_Date(const FileTime& time);
// The file name as the PC shows it (CP437).
std::string Shown_Name(const std::string& file_name);

std::vector<std::string> Answer_Lines(const Application& app);

}  // namespace review
