// The telnet side of a caller's connection: what goes out has every byte 255 doubled, since 255
// starts a telnet command (and the pictures use it as a blank); what comes in loses the telnet
// commands and option talk, which are never keys, and the option talk is answered. Enter arrives
// as CR NUL or CR LF from telnet clients and counts once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "frontend/door/telnet_options.h"

namespace frontend::door {

// Appends `bytes` with every 255 sent as 255 255.
void Append_Telnet_Escaped(std::string& out, std::string_view bytes);

class TelnetInput {
 public:
  // The longest subnegotiation kept. The door reads none, and the longest a client sends
  // unasked (a terminal type, an environment) is far shorter; a longer one is a client gone
  // wrong or an attack, and what follows it is taken as input again rather than swallowed.
  static constexpr std::size_t Most_Subnegotiation = 512;

  // `telnet`: the bytes come from a telnet connection; otherwise only the CR rules apply.
  explicit TelnetInput(bool telnet) : telnet_(telnet) {}

  // What the door says first on a telnet connection; nothing otherwise.
  std::string Opening() { return telnet_ ? options_.Opening() : std::string(); }

  // The caller's bytes; the typed ones are appended to `out`, the door's answers to the
  // client's option talk to `replies` (sent as they are).
  void Feed(std::string_view bytes, std::string& out, std::string& replies);

  const TelnetOptions& Options() const { return options_; }

  // The window size the client last reported (NAWS) since the last call, as columns and rows.
  struct WindowSize {
    int columns = 0;
    int rows = 0;
  };
  std::optional<WindowSize> Take_Window_Size() { return std::exchange(window_size_, {}); }

 private:
  enum class State : std::uint8_t { Data, Command, Option, Sub, Sub_Command };

  void Data(unsigned char c, std::string& out);
  void Sub_Ended();

  bool telnet_;
  TelnetOptions options_;
  State state_ = State::Data;
  unsigned char verb_ = 0;
  std::size_t sub_length_ = 0;
  std::array<unsigned char, 5> sub_start_{};  // the option and what a window size needs
  std::optional<WindowSize> window_size_;
  bool after_cr_ = false;
};

}  // namespace frontend::door
