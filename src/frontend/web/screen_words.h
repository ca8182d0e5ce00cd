// The words on the PC's text page, for the page's text copy of what matters at the moment (what
// a screen reader says): a stretch of a row without its frames and shading, the topic under a
// menu's bar, a field's label.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc/video.h"

namespace frontend::web {

// Everything on the text page as UTF-8, one line per row, each ended with a line feed: the
// canvas's own text, for whatever reads the page rather than looks at it.
std::string Screen_Text(const pc::Video& video);

// Columns `from` to `to` of `row` (0-based, both included) as UTF-8, line and block graphics
// and leader dots (four or more) left out, blanks run together and trimmed.
std::string Words_In(const pc::Video& video, int row, int from, int to);

// The topic (0-based) whose text the screen shows drawn in the bar's `attribute`; none when the
// bar is on none of them.
std::optional<int> Highlighted_Topic(const pc::Video& video, const std::vector<std::string>& topics,
                                     std::uint8_t attribute);

// The label of a field that starts at column `x` of `row` (0-based): the words left of it back
// to the row's start or another field's end (a ']'), or else the words of the row above.
std::string Field_Label(const pc::Video& video, int x, int row);

}  // namespace frontend::web
