// --export: every application file of a folder to standard output, as CSV or JSON.
#pragma once

#include <cstdio>
#include <string>

namespace review {

enum class ExportFormat { Csv, Json };

// Writes the records to `out`; the names left out, and any error, go once to `err`. The exit
// code: 0 when written, 1 when `out` would not take them, 2 when the folder cannot be read.
int Run_Export(const std::string& directory, ExportFormat format, std::FILE* out, std::FILE* err);

}  // namespace review
