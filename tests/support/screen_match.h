// Reading the text page back in tests: text and attributes at exact places (1-based).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pc/machine.h"
#include "screen/text_screen.h"

namespace test {

// `length` characters of row y from column x, as CP437 bytes.
std::string Text_At(const pc::Machine& machine, int x, int y, int length);
// A whole row, trailing blanks kept.
std::string Row_Text(const pc::Machine& machine, int y);
std::uint8_t Attr_At(const pc::Machine& machine, int x, int y);

// Passes when row y from column x shows `text` and every one of its cells has attribute
// fore/back.
testing::AssertionResult Shows(const pc::Machine& machine, int x, int y, std::string_view text,
                               screen::Colour fore, screen::Colour back);
// As Shows, for the text only.
testing::AssertionResult Shows_Text(const pc::Machine& machine, int x, int y,
                                    std::string_view text);

}  // namespace test
