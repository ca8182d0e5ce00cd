#include "frontend/core/ansi/key_decoder.h"

#include <gtest/gtest.h>

#include <random>

#include "pc/pc_keys.h"

namespace {

using frontend::core::InputEvent;
using frontend::core::KeyDecoder;
using frontend::core::KeyEvent;
using frontend::core::MouseEvent;
using std::chrono::milliseconds;
namespace k = pc::keys;
namespace shift = pc::shift;

constexpr std::uint8_t S = shift::Left_Shift, C = shift::Ctrl, A = shift::Alt;

std::vector<InputEvent> Decode(std::string_view bytes, bool utf8 = true) {
  KeyDecoder decoder(utf8);
  std::vector<InputEvent> out;
  decoder.Feed(bytes, milliseconds(0), out);
  decoder.Expire(milliseconds(10000), out);
  return out;
}

std::string Show(const std::vector<InputEvent>& events) {
  std::string s;
  for (const auto& e : events) {
    char buf[64];
    if (const auto* key = std::get_if<KeyEvent>(&e)) {
      std::snprintf(buf, sizeof buf, "[%02X %02X /%02X]", key->key.scan, key->key.character,
                    key->shift_flags);
    } else {
      const auto& m = std::get<MouseEvent>(e);
      std::snprintf(buf, sizeof buf, "[mouse %d %d %d,%d %+d]", static_cast<int>(m.kind),
                    static_cast<int>(m.button), m.column, m.row, m.notches);
    }
    s += buf;
  }
  return s;
}

struct KeyCase {
  const char* terminal;
  std::string_view bytes;
  KeyEvent expected;
};

// What each terminal sends for the keys the program reads, and the BIOS word a PC would store.
const KeyCase Key_Cases[] = {
    // xterm
    {"xterm", "\x1bOP", {k::F(1)}},
    {"xterm", "\x1bOS", {k::F(4)}},
    {"xterm", "\x1b[15~", {k::F(5)}},
    {"xterm", "\x1b[17~", {k::F(6)}},
    {"xterm", "\x1b[21~", {k::F(10)}},
    {"xterm", "\x1b[23~", {k::F11}},
    {"xterm", "\x1b[Z", {k::Shift_Tab, S}},
    {"xterm", "\x1b[2~", {k::Ins}},
    {"xterm", "\x1b[3~", {k::Del}},
    {"xterm", "\x1b[H", {k::Home}},
    {"xterm", "\x1b[F", {k::End}},
    {"xterm", "\x1bOH", {k::Home}},
    {"xterm", "\x1bOF", {k::End}},
    {"xterm", "\x1b[5~", {k::PgUp}},
    {"xterm", "\x1b[6~", {k::PgDn}},
    {"xterm", "\x1b[A", {k::Up}},
    {"xterm", "\x1bOB", {k::Down}},
    {"xterm", "\x1b[C", {k::Right}},
    {"xterm", "\x1bOD", {k::Left}},
    {"xterm", "\x1b[1;5D", {k::Ctrl_Left, C}},
    {"xterm", "\x1b[1;5C", {k::Ctrl_Right, C}},
    {"xterm", "\x1b[5;5~", {k::Ctrl_PgUp, C}},
    {"xterm", "\x1b[6;5~", {k::Ctrl_PgDn, C}},
    {"xterm", "\x1b[15;5~", {k::Ctrl_F(5), C}},
    {"xterm", "\x1b[15;3~", {k::Alt_F(5), A}},
    {"xterm", "\x1b[1;2B", {k::Down, S}},
    {"xterm", "\x1b[1;2H", {k::Home, S}},
    {"xterm", "\x1b[1;3A", {k::Alt_Up, A}},
    {"xterm", "\x1b[1;5B", {k::Ctrl_Down, C}},
    {"xterm", "\x1b[1;2P", {k::Shift_F(1), S}},
    {"xterm", "\x1b[21;2~", {k::Shift_F(10), S}},
    {"xterm", "\x1b[1;7H", {k::Alt_Home, C | A}},  // Alt wins over Ctrl
    {"xterm", "\x1bx", {k::Alt('x'), A}},
    {"xterm", "\x1b[27;3;120~", {k::Alt('x'), A}},  // modifyOtherKeys
    // tmux and screen
    {"tmux", "\x1b[1~", {k::Home}},
    {"tmux", "\x1b[4~", {k::End}},
    {"tmux", "\x1bOA", {k::Up}},
    {"tmux", "\x1bx", {k::Alt('x'), A}},
    {"tmux",
     "\x1b"
     "a",
     {k::Alt('a'), A}},
    {"tmux", "\x1bn", {k::Alt('n'), A}},
    {"tmux", "\x1br", {k::Alt('r'), A}},
    {"tmux",
     "\x1b"
     "d",
     {k::Alt('d'), A}},
    {"tmux",
     "\x1b"
     "e",
     {k::Alt('e'), A}},
    {"tmux", "\x1bX", {k::Alt('x'), S | A}},
    {"screen", "\x1b[6;5~", {k::Ctrl_PgDn, C}},
    // the Linux console
    {"linux", "\x1b[[A", {k::F(1)}},
    {"linux", "\x1b[[D", {k::F(4)}},
    {"linux", "\x1b[[E", {k::F(5)}},
    {"linux", "\x1b[1~", {k::Home}},
    {"linux", "\x1b[4~", {k::End}},
    {"linux", "\x1b\t", {k::Shift_Tab, S}},
    // rxvt-unicode
    {"rxvt", "\x1b[11~", {k::F(1)}},
    {"rxvt", "\x1b[14~", {k::F(4)}},
    {"rxvt", "\x1b[7~", {k::Home}},
    {"rxvt", "\x1b[8~", {k::End}},
    {"rxvt", "\x1bOd", {k::Ctrl_Left, C}},
    {"rxvt", "\x1bOc", {k::Ctrl_Right, C}},
    {"rxvt", "\x1b[5^", {k::Ctrl_PgUp, C}},
    {"rxvt", "\x1b[6^", {k::Ctrl_PgDn, C}},
    {"rxvt", "\x1b[15^", {k::Ctrl_F(5), C}},
    {"rxvt", "\x1b\x1b[15~", {k::Alt_F(5), A}},
    {"rxvt", "\x1b[b", {k::Down, S}},
    {"rxvt", "\x1b[a", {k::Up, S}},
    {"rxvt", "\x1b[15$", {k::Shift_F(5), S}},
    {"rxvt", "\x1b[25~", {k::Shift_F(3), S}},
    {"rxvt", "\x1b[34~", {k::Shift_F(10), S}},
    // VTE and kitty
    {"vte", "\x1bOQ", {k::F(2)}},
    {"vte", "\x1b[1;5D", {k::Ctrl_Left, C}},
    {"kitty", "\x1b[120;3u", {k::Alt('x'), A}},
    {"kitty", "\x1b[97;5u", {k::Ctrl('a'), C}},
    {"kitty", "\x1b[9;2u", {k::Shift_Tab, S}},
    {"kitty", "\x1b[27u", {k::Esc}},
    // plain keys, the same everywhere
    {"any", "\r", {k::Enter}},
    {"any", "\t", {k::Tab}},
    {"any", "\x7f", {k::BackSpace}},
    {"any", "\b", {k::BackSpace}},
    {"any", "\x1b", {k::Esc}},
    {"any", "\x01", {k::Ctrl('a'), C}},
    {"any", "\x1a", {k::Ctrl('z'), C}},
    {"any", "\x03", {k::Ctrl('c'), C}},
    {"any", " ", {k::Space}},
    {"any", "a", {k::Typed('a')}},
    {"any", "A", {k::Typed('A'), S}},
    {"any", "?", {k::Typed('?'), S}},
    {"any", "\x1b\x7f", {k::Alt_BackSpace, A}},
    {"any", "\x1b\x1b", {k::Alt_Esc, A}},
    // typed characters beyond ASCII become their code page 437 codes
    {"utf-8", "\xc3\xa4", {{0, 132}}},      // ä
    {"utf-8", "\xe2\x94\x80", {{0, 196}}},  // ─, which ends an editing run like F10
    {"utf-8", "\xce\xb1", {{0, 0xE0}}},     // α
    {"utf-8", "\xc2\xa0", {{0, 255}}},      // no-break space
};

TEST(TerminalKeyDecoder, EachTerminalsKeysGiveThePcsWords) {
  for (const KeyCase& c : Key_Cases) {
    const auto events = Decode(c.bytes);
    EXPECT_EQ(Show(events), Show({c.expected}))
        << c.terminal << " bytes " << testing::PrintToString(std::string(c.bytes));
  }
}

TEST(TerminalKeyDecoder, UnknownSequencesAreSwallowedWhole) {
  const std::string_view unknown[] = {
      "\x1b[99~",       "\x1b[?62;22c", "\x1b[>41;330;0c",
      "\x1b[?1006;1$y", "\x1b[1;2$y",   "\x1bO~",
      "\x1b[I",         "\x1b[57399u",  "\x1b[<66;3;4M",
      "\x1b[1 q",       "\xe2\x82\xac", /* €: no code */ "\x1b[9999999999999999;5~",
  };
  for (std::string_view bytes : unknown) {
    const std::string with_key = std::string(bytes) + "q";
    EXPECT_EQ(Show(Decode(with_key)), Show({KeyEvent{k::Typed('q')}}))
        << testing::PrintToString(std::string(bytes));
  }
  // A sequence broken off by another one: the broken piece goes, the next one counts.
  EXPECT_EQ(Show(Decode("\x1b[1;\x1b[B")), Show({KeyEvent{k::Down}}));
}

TEST(TerminalKeyDecoder, LoneEscWaitsForItsTimeout) {
  KeyDecoder decoder(true);
  std::vector<InputEvent> out;
  decoder.Feed("\x1b", milliseconds(100), out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(decoder.Deadline(), milliseconds(125));
  decoder.Expire(milliseconds(124), out);
  EXPECT_TRUE(out.empty());
  decoder.Expire(milliseconds(125), out);
  EXPECT_EQ(Show(out), Show({KeyEvent{k::Esc}}));
  EXPECT_FALSE(decoder.Deadline());

  // A letter within the timeout makes Alt with it; after the timeout, Esc and the letter.
  out.clear();
  decoder.Feed("\x1b", milliseconds(200), out);
  decoder.Feed("x", milliseconds(210), out);
  EXPECT_EQ(Show(out), Show({KeyEvent{k::Alt('x'), A}}));
  out.clear();
  decoder.Feed("\x1b", milliseconds(300), out);
  decoder.Feed("x", milliseconds(330), out);
  EXPECT_EQ(Show(out), Show({KeyEvent{k::Esc}, KeyEvent{k::Typed('x')}}));
}

// Mouse reports and pastes never come with an Alt prefix: an Esc just before one, as when Esc is
// pressed while the mouse moves, is the Esc key and not lost.
TEST(TerminalKeyDecoder, AnEscJustBeforeAMouseReportOrAPasteIsTheEscKey) {
  using Kind = MouseEvent::Kind;
  using B = pc::MouseButton;
  struct Case {
    std::string_view after;
    std::vector<InputEvent> expected;
  };
  const Case cases[] = {
      {"\x1b[<35;10;5M", {KeyEvent{k::Esc}, MouseEvent{Kind::Move, B::Left, 9, 4}}},
      {"\x1b[<0;3;2m", {KeyEvent{k::Esc}, MouseEvent{Kind::Release, B::Left, 2, 1}}},
      {"\x1b[M !!", {KeyEvent{k::Esc}, MouseEvent{Kind::Press, B::Left, 0, 0}}},
      {"\x1b[200~ab\x1b[201~",
       {KeyEvent{k::Esc}, KeyEvent{k::Typed('a')}, KeyEvent{k::Typed('b')}}},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder(true);
    std::vector<InputEvent> out;
    decoder.Feed("\x1b", milliseconds(0), out);
    decoder.Feed(c.after, milliseconds(5), out);
    decoder.Expire(milliseconds(10000), out);
    EXPECT_EQ(Show(out), Show(c.expected)) << testing::PrintToString(std::string(c.after));
  }
}

TEST(TerminalKeyDecoder, BegunSequencesArePatientThenDropped) {
  KeyDecoder decoder(true);
  std::vector<InputEvent> out;
  decoder.Feed("\x1b[1;", milliseconds(0), out);
  decoder.Expire(milliseconds(100), out);
  decoder.Feed("5D", milliseconds(200), out);  // a slow link split it: still one key
  EXPECT_EQ(Show(out), Show({KeyEvent{k::Ctrl_Left, C}}));

  out.clear();
  decoder.Feed("\x1b[1;", milliseconds(1000), out);
  decoder.Expire(milliseconds(1500), out);  // given up: nothing is typed
  decoder.Feed("5D", milliseconds(1600), out);
  EXPECT_EQ(Show(out), Show({KeyEvent{k::Typed('5')}, KeyEvent{k::Typed('D'), S}}));

  out.clear();
  decoder.Feed("\xe2\x94", milliseconds(2000), out);  // half a ─
  decoder.Feed("\x80", milliseconds(2010), out);
  EXPECT_EQ(Show(out), Show({KeyEvent{{0, 196}}}));
}

TEST(TerminalKeyDecoder, PasteIsTypedTextOnly) {
  // Hot keys, sequences and controls in pasted text are not keys; line breaks and tabs are
  // blanks between words, and nothing at the end.
  const auto events = Decode("\x1b[200~a\x1bx\x1b[B\r\nb\tc\xc3\xa4\r\n\x1b[201~\x1bx");
  EXPECT_EQ(Show(events),
            Show({KeyEvent{k::Typed('a')}, KeyEvent{k::Typed('x')}, KeyEvent{k::Typed('[')},
                  KeyEvent{k::Typed('B'), S}, KeyEvent{k::Space}, KeyEvent{k::Typed('b')},
                  KeyEvent{k::Space}, KeyEvent{k::Typed('c')}, KeyEvent{{0, 132}},
                  KeyEvent{k::Alt('x'), A}}));
  // The end marker split over two reads.
  KeyDecoder decoder(true);
  std::vector<InputEvent> out;
  decoder.Feed("\x1b[200~z\x1b[20", milliseconds(0), out);
  EXPECT_TRUE(decoder.In_Paste());
  decoder.Feed("1~\r", milliseconds(1), out);
  EXPECT_FALSE(decoder.In_Paste());
  EXPECT_EQ(Show(out), Show({KeyEvent{k::Typed('z')}, KeyEvent{k::Enter}}));
}

// A paste whose end never comes (a cut link, hostile input) ends after a pause in the input,
// and a paste is typed only up to a length; the rest of it is dropped.
TEST(TerminalKeyDecoder, APasteEndsAfterAPauseAndIsCutAtItsLength) {
  KeyDecoder decoder(true);
  std::vector<InputEvent> out;
  decoder.Feed("\x1b[200~ab", milliseconds(0), out);
  decoder.Feed("c\x1b[20", milliseconds(400), out);  // still the paste: input kept coming
  ASSERT_TRUE(decoder.Deadline());
  EXPECT_EQ(*decoder.Deadline(), milliseconds(400) + KeyDecoder::Paste_Pause);
  decoder.Expire(milliseconds(899), out);
  EXPECT_TRUE(decoder.In_Paste());
  decoder.Expire(milliseconds(900), out);
  EXPECT_FALSE(decoder.In_Paste());
  EXPECT_FALSE(decoder.Deadline());
  decoder.Feed("\x1b[B\x1bx\x03", milliseconds(1000), out);
  EXPECT_EQ(Show(out),
            Show({KeyEvent{k::Typed('a')}, KeyEvent{k::Typed('b')}, KeyEvent{k::Typed('c')},
                  KeyEvent{k::Down}, KeyEvent{k::Alt('x'), A}, KeyEvent{k::Ctrl('c'), C}}));

  // Bytes that come after the pause are keys again, even with no wake-up at the deadline.
  out.clear();
  decoder.Feed("\x1b[200~q", milliseconds(2000), out);
  decoder.Feed("\x1b[A", milliseconds(2000) + KeyDecoder::Paste_Pause, out);
  EXPECT_EQ(Show(out), Show({KeyEvent{k::Typed('q')}, KeyEvent{k::Up}}));

  out.clear();
  const std::string flood(KeyDecoder::Longest_Paste + 500, 'p');
  decoder.Feed("\x1b[200~" + flood + "\x1b[201~\r", milliseconds(5000), out);
  ASSERT_EQ(out.size(), KeyDecoder::Longest_Paste + 1);
  EXPECT_EQ(Show({out.back()}), Show({KeyEvent{k::Enter}}));
}

TEST(TerminalKeyDecoder, MouseReports) {
  using Kind = MouseEvent::Kind;
  using B = pc::MouseButton;
  const auto events = Decode(
      "\x1b[<0;10;5M\x1b[<32;12;5M\x1b[<0;12;5m\x1b[<35;80;25M\x1b[<2;1;1M"
      "\x1b[<1;4;4M\x1b[M !!\x1b[M#!!");
  EXPECT_EQ(
      Show(events),
      Show({MouseEvent{Kind::Press, B::Left, 9, 4}, MouseEvent{Kind::Move, B::Left, 11, 4},
            MouseEvent{Kind::Release, B::Left, 11, 4}, MouseEvent{Kind::Move, B::Left, 79, 24},
            MouseEvent{Kind::Press, B::Right, 0, 0}, MouseEvent{Kind::Press, B::Middle, 3, 3},
            MouseEvent{Kind::Press, B::Left, 0, 0},  // X10
            MouseEvent{Kind::Release, B::Left, 0, 0}, MouseEvent{Kind::Release, B::Middle, 0, 0},
            MouseEvent{Kind::Release, B::Right, 0, 0}}));
}

// xterm reports a wheel notch as button 64 (up) or 65 (down), with the modifier bits added, and
// never its release; 66 and 67 are a wheel turned sideways, which the PC's mouse does not have.
TEST(TerminalKeyDecoder, WheelReports) {
  using frontend::core::Wheel_Turned;
  const struct {
    std::string_view bytes;
    std::vector<InputEvent> expected;
  } cases[] = {
      {"\x1b[<64;10;5M", {Wheel_Turned(-1, 9, 4)}},
      {"\x1b[<65;80;25M", {Wheel_Turned(1, 79, 24)}},
      {"\x1b[<65;1;1M\x1b[<65;1;1M\x1b[<64;2;1M",
       {Wheel_Turned(1, 0, 0), Wheel_Turned(1, 0, 0), Wheel_Turned(-1, 1, 0)}},
      {"\x1b[<68;3;3M", {Wheel_Turned(-1, 2, 2)}},  // with Shift
      {"\x1b[<81;3;3M", {Wheel_Turned(1, 2, 2)}},   // with Ctrl
      {"\x1b[<64;3;3m", {}},                        // a release no terminal sends
      {"\x1b[<66;3;3M\x1b[<67;3;3M", {}},           // sideways
      {"\x1b[<128;3;3M\x1b[<129;3;3M", {}},         // buttons 8 and 9
      {"\x1b[M`!!\x1b[Ma#!", {Wheel_Turned(-1, 0, 0), Wheel_Turned(1, 2, 0)}},  // X10
      {"\x1b\x1b[<65;4;4M", {KeyEvent{k::Esc}, Wheel_Turned(1, 3, 3)}},
  };
  for (const auto& c : cases) EXPECT_EQ(Show(Decode(c.bytes)), Show(c.expected)) << c.bytes;
}

// Bytes that are not UTF-8 type nothing, and the character after them is typed as it is: a
// broken sequence never swallows the next key or makes one of its own. Only the start of a real
// character waits for the rest of it; a byte that can never start one waits for nothing.
TEST(TerminalKeyDecoder, InvalidUtf8TypesNothingAndSparesWhatFollows) {
  const struct {
    const char* what;
    std::string_view bytes;
    bool waits_for_more = false;
  } cases[] = {
      {"overlong C0 lead", "\xC0\x80"},
      {"overlong C1 lead", "\xC1\xBF"},
      {"C0 alone", "\xC0"},
      {"C1 alone", "\xC1"},
      {"overlong three bytes", "\xE0\x80\xAF"},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF"},
      {"surrogate", "\xED\xA0\x80"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
      {"F5 lead", "\xF5\x80\x80\x80"},
      {"F5 alone", "\xF5"},
      {"FF", "\xFF"},
      {"lone continuation", "\x80"},
      {"lead cut short by ASCII", "\xE2\x82", true},
      {"two-byte lead cut short", "\xC3", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Show(Decode(std::string(c.bytes) + "a")), Show({KeyEvent{{0x1E, 'a'}}})) << c.what;
    EXPECT_EQ(Show(Decode(c.bytes)), "") << c.what;
    KeyDecoder decoder(true);
    std::vector<InputEvent> out;
    decoder.Feed(c.bytes, milliseconds(0), out);
    EXPECT_EQ(decoder.Deadline().has_value(), c.waits_for_more) << c.what;
  }
}

TEST(TerminalKeyDecoder, Cp437InputIsTakenAsItIs) {
  EXPECT_EQ(Show(Decode("\x84\xc4", false)), Show({KeyEvent{{0, 0x84}}, KeyEvent{{0, 0xC4}}}));
  EXPECT_EQ(Show(Decode("\x1b\x84", false)), "");  // Alt with a character no key has
}

// Random byte strings, rich in the bytes sequences are made of: nothing crashes or hangs, no
// byte makes more than one event, nothing is left waiting after the timeouts, and how the bytes
// were split into reads makes no difference.
TEST(TerminalKeyDecoder, FuzzedInputIsSafeAndSplitInvariant) {
  std::mt19937 random(12345);
  const std::string alphabet =
      "\x1b\x1b\x1b[[[OO<;;;0123456789~^$@MmABCDHFPQRSZuabcd \r\t\x7f\x01"
      "\xc3\xa4\xe2\x94\x80\xff\x80\xf0\x9f\x98\x80\x9b";
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];
    if (random() % 4 == 0) bytes.insert(0, "\x1b[200~");
    const bool utf8 = random() % 5 != 0;

    std::vector<InputEvent> whole;
    KeyDecoder one(utf8);
    one.Feed(bytes, milliseconds(0), whole);
    std::vector<InputEvent> pieces;
    KeyDecoder split(utf8);
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t n = std::min<std::size_t>(1 + random() % 5, bytes.size() - at);
      split.Feed(std::string_view(bytes).substr(at, n), milliseconds(0), pieces);
      at += n;
    }
    ASSERT_EQ(Show(whole), Show(pieces)) << testing::PrintToString(bytes);
    one.Expire(milliseconds(100000), whole);
    EXPECT_LE(whole.size(), bytes.size()) << testing::PrintToString(bytes);
    EXPECT_FALSE(one.Deadline()) << testing::PrintToString(bytes);
  }
}

}  // namespace
