// The soak's random input: what a hostile terminal or caller may send in one write. Pieces for a
// terminal mix keys, mouse reports sane and wild, broken sequences, pastes with and without their
// end and raw bytes; a caller of a door also sends the keys of BBS terminals, telnet commands and
// option talk, and subnegotiations short, long (past any cap), unfinished and nested.
#pragma once

#include <random>
#include <string>

namespace bench {

class Input {
 public:
  explicit Input(unsigned seed) : random_(seed) {}

  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // One piece of input, as a terminal might deliver it in one write; `presses` counts the mouse
  // presses in it.
  std::string Piece(int& presses);
  // One piece from a caller of a door: a terminal's piece, BBS keys, or telnet.
  std::string Door_Piece(int& presses);
  // A telnet command, option talk or a subnegotiation, as a hostile client sends it.
  std::string Telnet();

 private:
  std::string Number();
  std::string Key();
  std::string Bbs_Key();
  std::string Mouse(bool release, int button);

  std::mt19937 random_;
};

}  // namespace bench
