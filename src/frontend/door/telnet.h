// The telnet side of a caller's connection: what goes out has every byte 255 doubled, since 255
// starts a telnet command (and the pictures use it as a blank); what comes in loses the telnet
// commands and option talk, which are never keys. Enter arrives as CR NUL or CR LF from telnet
// clients and counts once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace frontend::door {

// Appends `bytes` with every 255 sent as 255 255.
void Append_Telnet_Escaped(std::string& out, std::string_view bytes);

class TelnetInput {
 public:
  // `telnet`: the bytes come from a telnet connection; otherwise only the CR rules apply.
  explicit TelnetInput(bool telnet) : telnet_(telnet) {}

  // The caller's bytes; the typed ones are appended to `out`.
  void Feed(std::string_view bytes, std::string& out);

 private:
  enum class State : std::uint8_t { Data, Command, Option, Sub, Sub_Command };

  bool telnet_;
  State state_ = State::Data;
  bool after_cr_ = false;
};

}  // namespace frontend::door
