#include "frontend/door/telnet.h"

namespace frontend::door {

using namespace telnet;

void Append_Telnet_Escaped(std::string& out, std::string_view bytes) {
  for (char c : bytes) {
    out += c;
    if (static_cast<unsigned char>(c) == Iac) out += c;
  }
}

void TelnetInput::Data(unsigned char c, std::string& out) {
  // CR LF and CR NUL are one Enter.
  if (after_cr_ && (c == '\n' || c == 0)) {
    after_cr_ = false;
    return;
  }
  after_cr_ = c == '\r';
  out += static_cast<char>(c);
}

void TelnetInput::Sub_Ended() {
  // IAC SB NAWS width (2 bytes) height (2 bytes) IAC SE; 0 for a size the client does not know.
  if (sub_length_ == sub_start_.size() && sub_start_[0] == Window_Size)
    window_size_ =
        WindowSize{sub_start_[1] << 8 | sub_start_[2], sub_start_[3] << 8 | sub_start_[4]};
}

void TelnetInput::Feed(std::string_view bytes, std::string& out, std::string& replies) {
  for (char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    switch (state_) {
      case State::Data:
        if (telnet_ && c == Iac)
          state_ = State::Command;
        else
          Data(c, out);
        break;
      case State::Command:
        if (c == Iac) {
          state_ = State::Data;
          Data(c, out);  // a typed 255
        } else if (c >= Will && c <= Dont) {
          verb_ = c;
          state_ = State::Option;
        } else if (c == Sb) {
          sub_length_ = 0;
          state_ = State::Sub;
        } else {
          state_ = State::Data;  // NOP, GA, AYT and the like: nothing typed
        }
        break;
      case State::Option:
        options_.Take(verb_, c, replies);
        state_ = State::Data;
        break;
      case State::Sub:
      case State::Sub_Command:
        if (state_ == State::Sub_Command && c != Iac) {
          state_ = c == Se ? State::Data : State::Sub;
          if (c == Se) Sub_Ended();
          break;
        }
        if (state_ == State::Sub && c == Iac) {
          state_ = State::Sub_Command;
          break;
        }
        state_ = State::Sub;  // a body byte, a doubled 255 counting once
        if (sub_length_ < sub_start_.size()) sub_start_[sub_length_] = c;
        if (++sub_length_ > Most_Subnegotiation) {
          state_ = State::Data;
          Data(c, out);
        }
        break;
    }
  }
}

}  // namespace frontend::door
