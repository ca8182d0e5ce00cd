#include "frontend/door/telnet_options.h"

namespace frontend::door {

namespace {

using namespace telnet;

bool We_Do(unsigned char option) {
  return option == Echo || option == Suppress_Go_Ahead || option == Binary;
}

bool They_May(unsigned char option) {
  return option == Suppress_Go_Ahead || option == Binary || option == Window_Size;
}

void Append(std::string& out, unsigned char verb, unsigned char option) {
  out += static_cast<char>(Iac);
  out += static_cast<char>(verb);
  out += static_cast<char>(option);
}

}  // namespace

std::string TelnetOptions::Opening() {
  std::string out;
  for (unsigned char option : {Echo, Suppress_Go_Ahead, Binary}) {
    Append(out, Will, option);
    ours_[option] = State::Asked;
  }
  for (unsigned char option : {Suppress_Go_Ahead, Binary, Window_Size}) {
    Append(out, Do, option);
    theirs_[option] = State::Asked;
  }
  return out;
}

void TelnetOptions::Take(unsigned char verb, unsigned char option, std::string& replies) {
  // A request for something that is off is agreed to or refused; an answer to the door's own
  // request, or a repeat of what holds already, is not answered again.
  const bool on = verb == Will || verb == Do;
  const bool ours = verb == Do || verb == Dont;
  State& state = ours ? ours_[option] : theirs_[option];
  const bool supported = ours ? We_Do(option) : They_May(option);
  const unsigned char yes = ours ? Will : Do, no = ours ? Wont : Dont;
  if (on) {
    if (!supported) {
      Append(replies, no, option);
    } else if (state == State::No) {
      state = State::Yes;
      Append(replies, yes, option);
    } else {
      state = State::Yes;
    }
  } else {
    if (state == State::Yes) Append(replies, no, option);
    state = State::No;
  }
}

}  // namespace frontend::door
