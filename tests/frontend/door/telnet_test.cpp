#include "frontend/door/telnet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using frontend::door::TelnetInput;

// What a caller typed, from their bytes arriving in these pieces.
std::string Typed(std::vector<std::string_view> pieces, bool telnet = true) {
  TelnetInput input(telnet);
  std::string out;
  for (std::string_view piece : pieces) input.Feed(piece, out);
  return out;
}

TEST(Telnet, OutputDoublesEvery255) {
  std::string out = "x";
  frontend::door::Append_Telnet_Escaped(out,
                                        "\xff\x1b[0m\xff\xff"
                                        "a");
  EXPECT_EQ(out,
            "x\xff\xff\x1b[0m\xff\xff\xff\xff"
            "a");
}

TEST(Telnet, CommandsAndOptionsAreNeverKeys) {
  using namespace std::string_view_literals;
  struct Case {
    const char* what;
    std::vector<std::string_view> pieces;
    std::string_view typed;
  };
  const Case cases[] = {
      {"a typed 255",
       {"a\xff\xff"
        "b"sv},
       "a\xff"
       "b"sv},
      {"option talk",
       {"\xff\xfb\x01\xff\xfd\x03"
        "x\xff\xfc\x22\xff\xfe\x1f"sv},
       "x"sv},
      {"window size",
       {"\xff\xfa\x1f\x00\x50\x00\x19\xff\xf0"
        "q"sv},
       "q"sv},
      {"255 inside a subnegotiation",
       {"\xff\xfa\x18\xff\xff\x01\xff\xf0"
        "q"sv},
       "q"sv},
      {"no-op, go ahead, are you there",
       {"\xff\xf1"
        "a\xff\xf9"
        "b\xff\xf6"sv},
       "ab"sv},
      {"a command split over reads", {"\x1b"sv, "\xff"sv, "\xfd"sv, "\x01"sv, "[B"sv}, "\x1b[B"sv},
      {"a subnegotiation split over reads",
       {"\xff\xfa"sv, "\x18\x00VT"sv, "100\xff"sv, "\xf0z"sv},
       "z"sv},
      {"CR NUL is Enter", {"a\r\0b"sv}, "a\rb"sv},
      {"CR LF is Enter", {"a\r\nb"sv}, "a\rb"sv},
      {"CR LF split over reads", {"a\r"sv, "\nb"sv}, "a\rb"sv},
      {"three Enters", {"\r\r\n\r\0"sv}, "\r\r\r"sv},
      {"a lone LF stays", {"a\nb"sv}, "a\nb"sv},
      {"a lone NUL is Ctrl-@", {"a\0b"sv}, "a\0b"sv},
      {"CR, option talk, LF", {"\r\xff\xfb\x01\n"sv}, "\r"sv},
  };
  for (const Case& c : cases) EXPECT_EQ(Typed(c.pieces), c.typed) << c.what;
  // Standard input is not telnet: 255 is a typed character; CR LF is still one Enter.
  EXPECT_EQ(Typed({"\xff\xfb\x01\r\n"sv}, false), "\xff\xfb\x01\r"sv);
}

}  // namespace
