/*
 * Checks both directions of the door's telnet layer: escaping of output, and TelnetInput, which
 * splits a caller's bytes into typed characters and replies to option requests. The parsing tests
 * go through Typed, which keeps one parser over several pieces and drops the replies. The
 * TelnetTalk tests go through Answer, which wants the replies and insists that nothing was typed.
 * In both, the parser remembers what came before, so the order of pieces and cases matters.
 */
#include "frontend/door/telnet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using frontend::door::TelnetInput;

// What a caller typed, from their bytes arriving in these pieces.
std::string Typed(std::vector<std::string_view> pieces, bool telnet = true) {
  // One parser for all the pieces, so a command or a CR cut off at the end of one is completed by
  // the next.
  TelnetInput input(telnet);
  std::string out, replies;
  for (std::string_view piece : pieces) input.Feed(piece, out, replies);
  return out;
}

TEST(Telnet, OutputDoublesEvery255) {
  std::string out = "x";
  // The text is added after what `out` already holds. The literal is split before "a" because a
  // hex escape would otherwise take that letter as another digit.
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
  // The literals need their sv suffix: many hold NUL bytes, at which a plain C string would end. A
  // CR is typed at once and an LF or NUL right after it is swallowed, even with option talk
  // between them, so "\r\r\n\r\0" gives three Enters.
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
      {"a command inside a subnegotiation does not end it",
       {"\xff\xfa\x18\xff\xf1"
        "abc\xff\xfb\x01\xff\xf0"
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

TEST(Telnet, ASubnegotiationWithoutItsEndIsDroppedAtTheCapAndWhatFollowsIsTyped) {
  using namespace std::string_view_literals;
  const std::size_t cap = TelnetInput::Most_Subnegotiation;
  // With the option byte this fills the cap exactly, so the closing pair still counts and only "q"
  // is typed.
  const std::string body(cap - 1, 'x');  // after the option byte
  // Up to the cap it is still one subnegotiation, a doubled 255 counting once.
  EXPECT_EQ(Typed({"\xff\xfa\x18", body, "\xff\xf0q"}), "q");
  EXPECT_EQ(Typed({"\xff\xfa\x18", body.substr(2), "\xff\xff\xff\xf0q"}), "q");
  // One byte more, and the rest is input again: a caller is never left deaf.
  EXPECT_EQ(Typed({"\xff\xfa\x18", body, "ab\x1b[B"}), "ab\x1b[B");
  // The first NUL is the option byte. One cap's worth of the three is swallowed and the other two
  // come out as typed NULs; after that CR NUL is a single Enter again.
  EXPECT_EQ(Typed({"\xff\xfa", std::string(3 * cap, '\0'), "\r\0z"sv}),
            std::string(2 * cap, '\0') + "\rz");
}

// The door's option talk, seen from a client.
class TelnetTalk : public testing::Test {
 protected:
  std::string Answer(std::string_view client) {
    std::string typed, replies;
    input_.Feed(client, typed, replies);
    EXPECT_EQ(typed, "");
    return replies;
  }
  TelnetInput input_{true};
};

TEST_F(TelnetTalk, TheDoorAsksForCharacterModeAndBinaryAndTakesAgreementSilently) {
  using namespace std::string_view_literals;
  // WILL ECHO, WILL SGA, WILL BINARY, DO SGA, DO BINARY, DO NAWS.
  EXPECT_EQ(input_.Opening(),
            "\xff\xfb\x01\xff\xfb\x03\xff\xfb\x00\xff\xfd\x03\xff\xfd\x00\xff\xfd\x1f"sv);
  // A client that agrees to all of it is not answered again.
  EXPECT_EQ(Answer("\xff\xfd\x01\xff\xfd\x03\xff\xfb\x03\xff\xfd\x00\xff\xfb\x00\xff\xfb\x1f"sv),
            "");
  const frontend::door::TelnetOptions& o = input_.Options();
  EXPECT_TRUE(o.Ours(1) && o.Ours(3) && o.Ours(0) && o.Theirs(3) && o.Theirs(0) && o.Theirs(31));
  // Each side of an option is kept apart: the client agreed to the door's echo but did not offer
  // its own.
  EXPECT_FALSE(o.Theirs(1));
  // Said again, nothing changes and nothing is said back.
  EXPECT_EQ(Answer("\xff\xfd\x01\xff\xfb\x00"sv), "");
}

TEST_F(TelnetTalk, EveryRequestGetsTheAnswerDueAndOnlyChangesAreAnswered) {
  using namespace std::string_view_literals;
  // The opening must go out first even though its text is not looked at: an agreement to something
  // already asked for is silent, while the same bytes unasked would be a new request.
  input_.Opening();
  struct Case {
    const char* what;
    std::string_view client, door;
  };
  // The cases share one parser and build on each other, so they cannot be reordered. Echo, for
  // one: the client's yes to the opening is silent, its switching off is confirmed, the repeat
  // gets nothing, and a new request is granted aloud.
  const Case cases[] = {
      {"refused binary: no answer, no loop", "\xff\xfe\x00\xff\xfc\x00"sv, ""sv},
      {"binary asked for again after the refusal", "\xff\xfd\x00"sv, "\xff\xfb\x00"sv},
      {"a terminal type the door does not take", "\xff\xfb\x18"sv, "\xff\xfe\x18"sv},
      {"window sizes, asked for: agreed silently", "\xff\xfb\x1f"sv, ""sv},
      {"window sizes no more, then offered again", "\xff\xfc\x1f\xff\xfb\x1f"sv,
       "\xff\xfe\x1f\xff\xfd\x1f"sv},
      {"an option the door does not do", "\xff\xfd\x18"sv, "\xff\xfc\x18"sv},
      {"the client offers to echo", "\xff\xfb\x01"sv, "\xff\xfe\x01"sv},
      {"echo agreed, then switched off", "\xff\xfd\x01\xff\xfe\x01"sv, "\xff\xfc\x01"sv},
      {"echo off again: already off", "\xff\xfe\x01"sv, ""sv},
      {"echo wanted once more", "\xff\xfd\x01"sv, "\xff\xfb\x01"sv},
      {"go-ahead no longer suppressed by the client", "\xff\xfb\x03\xff\xfc\x03"sv,
       "\xff\xfe\x03"sv},
      {"a refusal of what is off", "\xff\xfc\x05\xff\xfe\x05"sv, ""sv},
  };
  for (const Case& c : cases) EXPECT_EQ(Answer(c.client), c.door) << c.what;
  // Off telnet nothing is said.
  EXPECT_EQ(TelnetInput(false).Opening(), "");
}

TEST_F(TelnetTalk, TheClientsWindowSizeIsTakenFromItsReport) {
  using namespace std::string_view_literals;
  struct Case {
    const char* what;
    std::string_view client;
    int columns, rows;  // -1: no size
  };
  // Each size is two bytes, high byte first: 01 2C is 1 * 256 + 44 = 300. The body must be exactly
  // four bytes once doubled 255s are merged. Zeros still count as a report, unlike a body of the
  // wrong length.
  const Case cases[] = {
      {"80x24", "\xff\xfa\x1f\x00\x50\x00\x18\xff\xf0"sv, 80, 24},
      {"a doubled 255 counts once", "\xff\xfa\x1f\x00\xff\xff\x00\x19\xff\xf0"sv, 255, 25},
      {"wide", "\xff\xfa\x1f\x01\x2c\x00\x64\xff\xf0"sv, 300, 100},
      {"none known yet", "\xff\xfa\x1f\x00\x00\x00\x00\xff\xf0"sv, 0, 0},
      {"too short to be one", "\xff\xfa\x1f\x00\x50\x00\xff\xf0"sv, -1, -1},
      {"too long to be one", "\xff\xfa\x1f\x00\x50\x00\x18\x00\xff\xf0"sv, -1, -1},
      {"another option's", "\xff\xfa\x18\x00\x50\x00\x18\xff\xf0"sv, -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Answer(c.client), "") << c.what;
    const auto size = input_.Take_Window_Size();
    ASSERT_EQ(size.has_value(), c.columns >= 0) << c.what;
    if (!size) continue;
    EXPECT_EQ(size->columns, c.columns) << c.what;
    EXPECT_EQ(size->rows, c.rows) << c.what;
    // Taking a size empties it, so a later case without a size cannot pick up an old one.
    EXPECT_FALSE(input_.Take_Window_Size()) << c.what << ": taken twice";
  }
}

}  // namespace
