// What the door learns of the caller's screen: its size, from the telnet window-size option or
// from where the terminal says the cursor stops when sent to the far corner, and its character
// set, from where one two-byte UTF-8 character leaves the cursor (one cell on a UTF-8 terminal,
// two on a code page 437 one). Pure: the door sends the questions it is given, in order, and
// hands over the answers.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace frontend::door {

class CallerScreen {
 public:
  struct Size {
    int columns = 80;
    int rows = 25;
    bool operator==(const Size&) const = default;
  };
  enum class Said { Nothing, Telnet, Report };
  enum class Charset { Unknown, Cp437, Utf8 };

  // The first questions, to be followed by a clearing of the screen (a reader that knows none
  // of them shows their bytes): the cursor to the far corner and a report of where it stopped;
  // then home, one two-byte UTF-8 character, and a report again.
  std::string First_Questions();
  // Where the far corner is now, asked again while the screen is too small.
  std::string Size_Question();
  // How many reports are still to come for the questions asked; all are forgotten, a late
  // answer being a key after all.
  int Awaited() const { return static_cast<int>(asked_.size()); }
  void Forget_Questions() { asked_.clear(); }

  // A cursor report (row and column from 1): the answer to the oldest question not answered.
  void Take_Report(int row, int column);
  // The client's telnet window size; 0 for what it does not know.
  void Take_Window_Size(int columns, int rows);

  // The size to show the page in: the latest one said, or the page's own 80x25 until then.
  Size Current() const { return size_; }
  Said Source() const { return source_; }
  Charset Character_Set() const { return charset_; }
  bool Fits() const { return size_.columns >= 80 && size_.rows >= 25; }
  // Whether the size changed since the last call.
  bool Take_Change() { return std::exchange(changed_, false); }

  // For the board's log: "screen 80x24 (telnet), UTF-8".
  std::string Describe() const;

 private:
  enum class Question { Corner, Character };
  void Set(Size size, Said source);

  std::deque<Question> asked_;
  Size size_;
  Said source_ = Said::Nothing;
  Charset charset_ = Charset::Unknown;
  bool changed_ = false;
};

}  // namespace frontend::door
