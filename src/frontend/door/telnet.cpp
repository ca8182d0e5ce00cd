#include "frontend/door/telnet.h"

namespace frontend::door {

namespace {

// Telnet command bytes (each follows IAC).
constexpr unsigned char Iac = 255;
constexpr unsigned char Dont = 254;
constexpr unsigned char Will = 251;  // WILL, WONT, DO and DONT take one option byte
constexpr unsigned char Sb = 250;    // subnegotiation, up to IAC SE
constexpr unsigned char Se = 240;

}  // namespace

void Append_Telnet_Escaped(std::string& out, std::string_view bytes) {
  for (char c : bytes) {
    out += c;
    if (static_cast<unsigned char>(c) == Iac) out += c;
  }
}

void TelnetInput::Feed(std::string_view bytes, std::string& out) {
  const auto data = [&](unsigned char c) {
    // CR LF and CR NUL are one Enter.
    if (after_cr_ && (c == '\n' || c == 0)) {
      after_cr_ = false;
      return;
    }
    after_cr_ = c == '\r';
    out += static_cast<char>(c);
  };
  for (char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    switch (state_) {
      case State::Data:
        if (telnet_ && c == Iac)
          state_ = State::Command;
        else
          data(c);
        break;
      case State::Command:
        if (c == Iac) {
          state_ = State::Data;
          data(c);  // a typed 255
        } else if (c >= Will && c <= Dont) {
          state_ = State::Option;
        } else if (c == Sb) {
          state_ = State::Sub;
        } else {
          state_ = State::Data;  // NOP, GA, AYT and the like: nothing typed
        }
        break;
      case State::Option:
        state_ = State::Data;
        break;
      case State::Sub:
        if (c == Iac) state_ = State::Sub_Command;
        break;
      case State::Sub_Command:
        state_ = c == Se ? State::Data : State::Sub;
        break;
    }
  }
}

}  // namespace frontend::door
