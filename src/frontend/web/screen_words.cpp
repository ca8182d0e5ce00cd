/*
 * Reads words back out of the cells of the PC's text page. Words_In blanks out graphics, then has
 * Without_Leaders and Run_Together tidy the row, and converts to UTF-8 last, so that until then
 * one byte is one column. Field_Label finds the stretch beside a field and leaves the reading to
 * Words_In. Highlighted_Topic compares raw code page bytes, so its topics must be in that code
 * page too.
 */
#include "frontend/web/screen_words.h"

#include "text/cp437.h"

namespace frontend::web {

namespace {

// Frames, shading and blocks: pictures, not words.
bool Is_Graphic(std::uint8_t c) {
  // 0xB0 to 0xDF are shading, frames and blocks; 0xFE is a small square, 0xF9 and 0xFA are raised
  // dots.
  return (c >= 0xB0 && c <= 0xDF) || c == 0xFE || c < 0x20 || c == 0xFA || c == 0xF9;
}

std::string Without_Leaders(std::string line) {
  // Runs of four or more dots lead the eye from a label to its field; three end a sentence.
  std::string out;
  for (std::size_t i = 0; i < line.size();) {
    std::size_t run = 0;
    while (i + run < line.size() && line[i + run] == '.') ++run;
    // "Name.....:" becomes "Name :", while "Wait..." keeps its dots.
    if (run >= 4) {
      out += ' ';
      i += run;
    } else if (run > 0) {
      out.append(run, '.');
      i += run;
    } else {
      out += line[i++];
    }
  }
  return out;
}

std::string Run_Together(const std::string& line) {
  std::string out;
  for (const char c : line) {
    // An empty `out` counts as ending in a blank, which drops the leading ones.
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

std::string Screen_Text(const pc::Video& video) {
  std::string text;
  // A code page 437 character takes at most three bytes in UTF-8, and each row adds a line feed.
  text.reserve(pc::Video::Rows * (pc::Video::Columns * 3 + 1));
  char line[pc::Video::Columns];
  for (int row = 0; row < pc::Video::Rows; ++row) {
    for (int column = 0; column < pc::Video::Columns; ++column)
      line[column] = static_cast<char>(video.Char_At(column, row));
    text += text::Cp437_To_Utf8({line, sizeof line});
    text += '\n';
  }
  return text;
}

std::string Words_In(const pc::Video& video, int row, int from, int to) {
  // Field_Label relies on this when it asks for the row above row 0.
  if (row < 0 || row >= pc::Video::Rows) return {};
  std::string line;
  for (int column = std::max(from, 0); column <= to && column < pc::Video::Columns; ++column) {
    const std::uint8_t c = video.Char_At(column, row);
    // 0xFF is the code page's no-break space.
    line += Is_Graphic(c) || c == 0xFF ? ' ' : static_cast<char>(c);
  }
  return text::Cp437_To_Utf8(Run_Together(Without_Leaders(line)));
}

std::optional<int> Highlighted_Topic(const pc::Video& video, const std::vector<std::string>& topics,
                                     std::uint8_t attribute) {
  for (int row = 0; row < pc::Video::Rows; ++row) {
    std::string line;
    for (int column = 0; column < pc::Video::Columns; ++column)
      line += static_cast<char>(video.Char_At(column, row));
    for (std::size_t n = 0; n < topics.size(); ++n) {
      if (topics[n].empty()) continue;
      const std::size_t at = line.find(topics[n]);
      // The byte offset is the cell's column, and the topic's first cell alone decides whether the
      // bar is on it.
      if (at != std::string::npos && video.Attr_At(static_cast<int>(at), row) == attribute)
        return static_cast<int>(n);
    }
  }
  return std::nullopt;
}

std::string Field_Label(const pc::Video& video, int x, int row) {
  // With "[abc] Name: [" before the field, this steps back over the bracket and blank to the
  // colon, then the start moves back to just after the ']', giving "Name:".
  int end = x - 1;
  while (end >= 0 && (video.Char_At(end, row) == ' ' || video.Char_At(end, row) == '[')) --end;
  int start = end;
  while (start > 0 && video.Char_At(start - 1, row) != ']') --start;
  // `end` is -1 when only blanks and brackets lie to the left, so the row above is used.
  std::string label = end >= 0 ? Words_In(video, row, start, end) : std::string{};
  if (!label.empty()) return label;
  return Words_In(video, row - 1, 0, pc::Video::Columns - 1);
}

}  // namespace frontend::web
