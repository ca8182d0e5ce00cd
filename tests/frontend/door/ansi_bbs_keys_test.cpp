// Keys as ANSI-BBS terminals send them, through the terminal's key decoder.
#include <gtest/gtest.h>

#include "frontend/core/ansi/key_decoder.h"
#include "pc/pc_keys.h"

namespace {

using frontend::core::InputEvent;
using frontend::core::KeyDecoder;
using frontend::core::KeyEvent;
using frontend::core::KeySet;
using std::chrono::milliseconds;
namespace k = pc::keys;

// Feeds the bytes at time 0, then lets ten seconds pass, so that an unfinished sequence such as a
// lone Esc is settled before the keys are read. Every event must be a key: std::get throws on any
// other kind.
std::vector<pc::KeyWord> Keys(std::string_view bytes, KeySet set = KeySet::AnsiBbs) {
  KeyDecoder decoder(false, {}, set);
  std::vector<InputEvent> out;
  decoder.Feed(bytes, milliseconds(0), out);
  decoder.Expire(milliseconds(10000), out);
  std::vector<pc::KeyWord> keys;
  for (const auto& e : out) keys.push_back(std::get<KeyEvent>(e).key);
  return keys;
}

TEST(AnsiBbsKeys, EachKeyGivesTheBiosWordOfItsPcKey) {
  struct Case {
    std::string_view bytes;
    pc::KeyWord key;
  };
  // The literal for Alt-a is in two pieces because a hex escape takes in every hex digit after it,
  // and "a" is one. The "x" of Alt-x is not, so that literal can stay whole.
  const Case cases[] = {
      {"\x1b[H", k::Home},
      {"\x1b[K", k::End},
      {"\x1b[V", k::PgUp},
      {"\x1b[U", k::PgDn},
      {"\x1b[@", k::Ins},
      {"\x7f", k::Del},
      {"\x08", k::BackSpace},
      {"\x1bOP", k::F(1)},
      {"\x1bOQ", k::F(2)},
      {"\x1bOR", k::F(3)},
      {"\x1bOS", k::F(4)},
      {"\x1b[15~", k::F(5)},
      {"\x1b[17~", k::F(6)},
      {"\x1b[21~", k::F(10)},
      {"\x1b[23~", k::F11},
      {"\x1b[24~", k::F12},
      {"\x1b[A", k::Up},
      {"\x1b[B", k::Down},
      {"\x1b[C", k::Right},
      {"\x1b[D", k::Left},
      {"\x1bx", k::Alt('x')},
      {"\x1b"
       "a",
       k::Alt('a')},
      {"\r", k::Enter},
      {"\t", k::Tab},
      {"\x1b[Z", k::Shift_Tab},
      {"\x82", k::Typed(0x82)},  // CP437 bytes are typed as such
  };
  for (const Case& c : cases) {
    const auto keys = Keys(c.bytes);
    // Exactly one key: a sequence that is only partly understood would leave its other bytes
    // behind as typed characters.
    ASSERT_EQ(keys.size(), 1u) << testing::PrintToString(c.bytes);
    EXPECT_EQ(keys[0], c.key) << testing::PrintToString(c.bytes);
  }
  // A lone Esc is the Esc key once its time is up.
  EXPECT_EQ(Keys("\x1b"), std::vector<pc::KeyWord>{k::Esc});
  // In a terminal 7Fh stays BackSpace; the ANSI-BBS forms of the grey keys are known there too.
  EXPECT_EQ(Keys("\x7f\x1b[K", KeySet::Xterm), (std::vector<pc::KeyWord>{k::BackSpace, k::End}));
}

TEST(AnsiBbsKeys, DeviceAttributeAnswersAreKeptAsideNotTyped) {
  KeyDecoder decoder(false, {}, KeySet::AnsiBbs);
  std::vector<InputEvent> out;
  // The answers sit right against typed letters, one after "a" and one before "b", to show that
  // neither letter is swallowed with them.
  decoder.Feed("a\x1b[=67;84;101;114;109;1;316c", milliseconds(0), out);
  decoder.Feed("\x1b[?1;0cb", milliseconds(1), out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(std::get<KeyEvent>(out[0]).key, k::Typed('a'));
  EXPECT_EQ(std::get<KeyEvent>(out[1]).key, k::Typed('b'));
  // The answers are kept in the order they came, without the leading Esc [ and the final c. Taking
  // them empties the list, so a second call finds none.
  EXPECT_EQ(decoder.Take_Device_Attributes(),
            (std::vector<std::string>{"=67;84;101;114;109;1;316", "?1;0"}));
  EXPECT_TRUE(decoder.Take_Device_Attributes().empty());
}

}  // namespace
