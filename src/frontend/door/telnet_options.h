// The door's side of telnet option negotiation. A client straight on the door's socket starts in
// line mode with local echo; the door asks for what a full-screen program needs (it echoes, both
// sides suppress go-ahead, so the client sends each key at once; binary both ways, since code
// page 437 bytes above 127 go out and come in; the client's window size) and never waits for
// the answers. Every request of
// the client gets the answer the protocol asks for, and only a change of state is answered, so
// two sides can never loop.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace frontend::door {

namespace telnet {

// Command bytes (each follows IAC) and the options the door speaks.
inline constexpr unsigned char Iac = 255;
inline constexpr unsigned char Dont = 254;
inline constexpr unsigned char Do = 253;
inline constexpr unsigned char Wont = 252;
inline constexpr unsigned char Will = 251;
inline constexpr unsigned char Sb = 250;  // subnegotiation, up to IAC SE
inline constexpr unsigned char Se = 240;

inline constexpr unsigned char Binary = 0;
inline constexpr unsigned char Echo = 1;
inline constexpr unsigned char Suppress_Go_Ahead = 3;
inline constexpr unsigned char Window_Size = 31;  // NAWS: the client reports its size

}  // namespace telnet

class TelnetOptions {
 public:
  // The door's requests, sent once when the connection starts.
  std::string Opening();

  // The client's WILL, WONT, DO or DONT for `option`; the door's answer, if one is due, is
  // appended to `replies`.
  void Take(unsigned char verb, unsigned char option, std::string& replies);

  // Whether the door does `option` now (WILL agreed), and whether the client does (DO agreed).
  bool Ours(unsigned char option) const { return ours_[option] == State::Yes; }
  bool Theirs(unsigned char option) const { return theirs_[option] == State::Yes; }

 private:
  enum class State : std::uint8_t { No, Asked, Yes };
  std::array<State, 256> ours_{};
  std::array<State, 256> theirs_{};
};

}  // namespace frontend::door
