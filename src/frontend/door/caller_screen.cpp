#include "frontend/door/caller_screen.h"

namespace frontend::door {

namespace {

constexpr std::string_view Corner = "\x1b[999;999H\x1b[6n";
// U+00E9 as UTF-8, from home.
constexpr std::string_view Character = "\x1b[H\xC3\xA9\x1b[6n";

}  // namespace

std::string CallerScreen::First_Questions() {
  asked_.push_back(Question::Corner);
  asked_.push_back(Question::Character);
  return std::string(Corner) + std::string(Character);
}

std::string CallerScreen::Size_Question() {
  asked_.push_back(Question::Corner);
  return std::string(Corner);
}

void CallerScreen::Set(Size size, Said source) {
  source_ = source;
  if (size == size_) return;
  size_ = size;
  changed_ = true;
}

void CallerScreen::Take_Report(int row, int column) {
  if (asked_.empty()) return;
  const Question question = asked_.front();
  asked_.pop_front();
  if (question == Question::Corner) {
    if (row > 0 && column > 0) Set({column, row}, Said::Report);
    return;
  }
  // Home is column 1: one cell further is one character, two cells are the two bytes shown as
  // two code page 437 characters.
  charset_ = column == 2 ? Charset::Utf8 : column == 3 ? Charset::Cp437 : Charset::Unknown;
}

void CallerScreen::Take_Window_Size(int columns, int rows) {
  // Some clients report 0x0 before they know their size.
  if (columns > 0 && rows > 0) Set({columns, rows}, Said::Telnet);
}

std::string CallerScreen::Describe() const {
  std::string s = "screen " + std::to_string(size_.columns) + "x" + std::to_string(size_.rows);
  s += source_ == Said::Telnet   ? " (telnet)"
       : source_ == Said::Report ? " (cursor report)"
                                 : " (not said)";
  s += charset_ == Charset::Utf8    ? ", UTF-8"
       : charset_ == Charset::Cp437 ? ", code page 437"
                                    : ", code page 437 (not said)";
  return s;
}

}  // namespace frontend::door
