#include "soak_input.h"

#include <iterator>

namespace bench {

namespace {

// Telnet's bytes.
constexpr char Iac = '\xff', Sb = '\xfa', Se = '\xf0';

// `bytes` as telnet sends data: every 255 doubled.
std::string Escaped(const std::string& bytes) {
  std::string s;
  for (char c : bytes) {
    s += c;
    if (c == Iac) s += Iac;
  }
  return s;
}

}  // namespace

std::string Input::Number() {
  switch (Between(0, 4)) {
    case 0:
      return "";
    case 1:
      return std::to_string(Between(0, 300));
    case 2:
      return std::string(static_cast<std::size_t>(Between(10, 400)), '9');  // huge
    case 3:
      return std::string(1, '-') += std::to_string(Between(0, 9));  // not "-" + (GCC 12 -O3 warns)
    default:
      return std::to_string(Between(0, 9));
  }
}

std::string Input::Key() {
  static const char* const Keys[] = {"\x1b[A",
                                     "\x1b[B",
                                     "\x1b[C",
                                     "\x1b[D",
                                     "\x1bOA",
                                     "\x1bOB",
                                     "\x1b[H",
                                     "\x1b[F",
                                     "\x1b[1~",
                                     "\x1b[4~",
                                     "\x1b[5~",
                                     "\x1b[6~",
                                     "\x1b[Z",
                                     "\x1bOP",
                                     "\x1b[15~",
                                     "\x1b[21~",
                                     "\x1b[2~",
                                     "\x1b[3~",
                                     "\r",
                                     "\t",
                                     "\x7f",
                                     " ",
                                     "a",
                                     "A",
                                     "q",
                                     "7",
                                     "\x01",
                                     "\x1b[1;5D",
                                     "\x1b[6;5~",
                                     "\x1b[1;2B",
                                     "\xc3\xa4",
                                     "\xe2\x94\x80",
                                     "\x1b",
                                     "\x1b\x1b",
                                     "\x1b"
                                     "a"};
  return Keys[Between(0, static_cast<int>(std::size(Keys)) - 1)];
}

std::string Input::Bbs_Key() {
  // Home, End, PgUp, PgDn, Ins of BBS terminals, Del and BackSpace, F1-F4, CR NUL and CR LF.
  static const char* const Keys[] = {"\x1b[H", "\x1b[K", "\x1b[V", "\x1b[U", "\x1b[@",  "\x7f",
                                     "\x08",   "\x1bOP", "\x1bOS", "\r\n",   "\x1b[21~"};
  if (Between(0, 5) == 0) return std::string("\r\0", 2);
  return Keys[Between(0, static_cast<int>(std::size(Keys)) - 1)];
}

std::string Input::Mouse(bool release, int button) {
  if (Between(0, 5) == 0) {  // X10, coordinates as bytes
    const auto b = static_cast<char>(32 + (release ? 3 : button));
    return std::string("\x1b[M") + b + static_cast<char>(Between(32, 255)) +
           static_cast<char>(Between(32, 255));
  }
  const int column = Between(0, 9) == 0 ? Between(0, 100000) : Between(1, 90);
  const int row = Between(0, 9) == 0 ? Between(0, 100000) : Between(1, 30);
  return "\x1b[<" + std::to_string(button) + ";" + std::to_string(column) + ";" +
         std::to_string(row) + (release ? "m" : "M");
}

// One piece of input, as a terminal might deliver it in one write.
std::string Input::Piece(int& presses) {
  const int kind = Between(0, 99);
  if (kind < 30) {
    std::string s;
    for (int i = Between(1, 6); i > 0; --i) s += Key();
    return s;
  }
  if (kind < 50) {  // a click with keys between press and release
    const int button = Between(0, 9) < 6 ? 2 : Between(0, 2);
    ++presses;
    std::string s = Mouse(false, button);
    for (int i = Between(0, 40); i > 0; --i) s += Key();
    if (Between(0, 9) > 0) s += Mouse(true, button);
    return s;
  }
  if (kind < 55) {
    ++presses;
    return Mouse(Between(0, 1) == 1, Between(0, 2));
  }
  if (kind < 62) {  // motion
    return "\x1b[<" + std::to_string(32 + Between(0, 3)) + ";" + std::to_string(Between(1, 90)) +
           ";" + std::to_string(Between(1, 30)) + "M";
  }
  if (kind < 70) {  // a sequence with odd parameters, maybe cut short
    std::string s = "\x1b[";
    if (Between(0, 1)) s += "<>?="[Between(0, 3)];
    for (int i = Between(0, 5); i > 0; --i) s += Number() + (Between(0, 3) ? ";" : ":");
    s += Number();
    if (Between(0, 3)) s += static_cast<char>(Between(0x40, 0x7E));
    return s;
  }
  if (kind < 76) {  // a paste, maybe without its end
    std::string s = "\x1b[200~";
    for (int i = Between(0, 300); i > 0; --i) s += static_cast<char>(Between(32, 126));
    if (Between(0, 3)) s += "\x1b[201~";
    return s;
  }
  if (kind < 79) {  // a large paste
    std::string s = "\x1b[200~" + std::string(static_cast<std::size_t>(Between(1, 200000)), 'p');
    if (Between(0, 3)) s += "\x1b[201~";
    return s;
  }
  if (kind < 85) {  // raw bytes: broken UTF-8, NUL runs, anything
    std::string s;
    const int mode = Between(0, 2);
    for (int i = Between(1, 64); i > 0; --i)
      s += mode == 0   ? '\0'
           : mode == 1 ? static_cast<char>(Between(0x80, 0xFF))
                       : static_cast<char>(Between(0, 255));
    return s;
  }
  if (kind < 90) return "\x1b";
  std::string s;
  for (int i = Between(1, 30); i > 0; --i) s += Key();
  return s;
}

std::string Input::Door_Piece(int& presses) {
  const int kind = Between(0, 99);
  if (kind < 45) return Escaped(Piece(presses));
  if (kind < 55) return Piece(presses);  // its 255s left single
  if (kind < 70) {
    std::string s;
    for (int i = Between(1, 8); i > 0; --i) s += Bbs_Key();
    return s;
  }
  std::string s;
  for (int i = Between(1, 4); i > 0; --i) {
    s += Telnet();
    if (Between(0, 1)) s += Bbs_Key();  // keys between the commands
  }
  return s;
}

std::string Input::Telnet() {
  static const unsigned char Options[] = {0, 1, 3, 5, 24, 31, 32, 33, 34, 36, 39, 255};
  const auto option = [&] {
    return static_cast<char>(Between(0, 3)
                                 ? Options[Between(0, static_cast<int>(std::size(Options)) - 1)]
                                 : Between(0, 255));
  };
  const int kind = Between(0, 99);
  std::string s(1, Iac);
  if (kind < 30) {  // WILL, WONT, DO, DONT and an option
    s += static_cast<char>(Between(251, 254));
    s += option();
  } else if (kind < 40) {  // NOP, data mark, break, interrupt, ..., go ahead; or anything
    s += static_cast<char>(Between(0, 3) ? Between(241, 249) : Between(0, 255));
  } else if (kind < 45) {
    s += Iac;              // a data byte 255
  } else if (kind < 60) {  // the window size, sane and not, its 255s doubled or not
    static const int Sizes[][2] = {{80, 25}, {0, 0}, {1, 1}, {255, 255}, {65535, 65535}, {132, 43}};
    const auto& size = Sizes[Between(0, static_cast<int>(std::size(Sizes)) - 1)];
    std::string numbers;
    for (int n : {size[0], size[1]}) {
      numbers += static_cast<char>(n >> 8);
      numbers += static_cast<char>(n & 255);
    }
    s += Sb;
    s += '\x1f';
    s += Between(0, 3) ? Escaped(numbers) : numbers;
    s += Iac;
    s += Se;
  } else if (kind < 70) {  // a terminal type
    static const char* const Types[] = {"ANSI", "xterm-256color", "VT100", "", "SYNCTERM"};
    s += Sb;
    s += '\x18';
    s += '\0';
    s += Types[Between(0, static_cast<int>(std::size(Types)) - 1)];
    s += Iac;
    s += Se;
  } else {  // any subnegotiation: short or past the cap, ended or not, another inside
    s += Sb;
    s += option();
    for (int i = Between(0, 3) ? Between(0, 40) : Between(400, 2000); i > 0; --i) {
      const char c = static_cast<char>(Between(0, 255));
      s += c;
      if (c == Iac && Between(0, 1)) s += Iac;
    }
    const int end = Between(0, 9);
    if (end < 6) {
      s += Iac;
      s += Se;
    } else if (end < 8) {
      s += Iac;
      s += Sb;  // a new one before the end of this one
    }
  }
  return s;
}

}  // namespace bench
