#include "frontend/web/browser_keys.h"

#include <gtest/gtest.h>

#include "frontend/core/ansi/terminal_keys.h"
#include "pc/pc_keys.h"

namespace {

using frontend::core::KeyEvent;
using frontend::web::Key_Of_Browser;
namespace m = frontend::web::browser_modifier;

using test::Keys_From_Terminal;

struct Press {
  std::string_view code, key;
  unsigned modifiers = 0;
};

TEST(BrowserKeys, GiveTheTerminalsCodesForTheSameKeys) {
  struct Case {
    Press press;
    std::string_view terminal_bytes;
  };
  const Case cases[] = {
      {{"F1", "F1"}, "\x1bOP"},
      {{"F5", "F5", m::Ctrl}, "\x1b[15;5~"},
      {{"F10", "F10"}, "\x1b[21~"},
      {{"F10", "F10", m::Shift}, "\x1b[21;2~"},
      {{"KeyX", "x", m::Alt}, "\x1bx"},
      {{"KeyX", "X", m::Alt | m::Shift}, "\x1bX"},
      {{"KeyN", "n", m::Alt}, "\x1bn"},
      // A Mac's Option key types another character: the key counts by its place.
      {{"KeyX", "\xE2\x89\x88", m::Alt}, "\x1bx"},
      {{"KeyA", "a", m::Ctrl}, "\x01"},
      {{"KeyA", "A", m::Ctrl | m::Shift}, "\x1b[65;6u"},
      {{"Digit2", "2", m::Ctrl}, "\x1b[50;5u"},
      // On a French layout the keys at a US keyboard's A and Q type Q and A, and count so.
      {{"KeyA", "q", m::Ctrl}, "\x11"},
      {{"KeyQ", "a", m::Alt},
       "\x1b"
       "a"},
      {{"ArrowUp", "ArrowUp"}, "\x1b[A"},
      {{"ArrowLeft", "ArrowLeft", m::Ctrl}, "\x1b[1;5D"},
      {{"Home", "Home"}, "\x1b[H"},
      {{"End", "End"}, "\x1b[F"},
      {{"PageDown", "PageDown", m::Alt}, "\x1b[6;3~"},
      {{"Insert", "Insert"}, "\x1b[2~"},
      {{"Delete", "Delete"}, "\x1b[3~"},
      {{"Tab", "Tab"}, "\t"},
      {{"Tab", "Tab", m::Shift}, "\x1b[Z"},
      {{"Enter", "Enter"}, "\r"},
      {{"NumpadEnter", "Enter"}, "\r"},
      {{"Backspace", "Backspace"}, "\x7f"},
      {{"Escape", "Escape"}, "\x1b"},
      // The keypad with Num Lock off is the grey keys, with it on its digits.
      {{"Numpad8", "ArrowUp"}, "\x1b[A"},
      {{"Numpad8", "8"}, "8"},
      // Typed characters, by their code page 437 code.
      {{"KeyA", "a"}, "a"},
      {{"KeyA", "A", m::Shift}, "A"},
      {{"Slash", "?", m::Shift}, "?"},
      {{"Space", " "}, " "},
      {{"Quote", "\xC3\xA9"}, "\xC3\xA9"},
      // AltGr typed the character; Windows reports Ctrl and Alt with it.
      {{"KeyQ", "@", m::Alt_Graph | m::Ctrl | m::Alt}, "@"},
  };
  for (const Case& c : cases) {
    const auto expected = Keys_From_Terminal(c.terminal_bytes);
    ASSERT_EQ(expected.size(), 1u) << c.press.code << " " << c.press.key;
    EXPECT_EQ(Key_Of_Browser(c.press.code, c.press.key, c.press.modifiers), expected.front())
        << c.press.code << " " << c.press.key << " " << c.press.modifiers;
  }
  // The right BIOS words, not just the same ones.
  EXPECT_EQ(Key_Of_Browser("F10", "F10", 0)->key, pc::keys::F(10));
  EXPECT_EQ(Key_Of_Browser("KeyX", "x", m::Alt)->key, (pc::KeyWord{0x2D, 0}));
  EXPECT_EQ(Key_Of_Browser("Quote", "\xC3\xA9", 0)->key, (pc::KeyWord{0, 0x82}));
}

TEST(BrowserKeys, KeysThePageLeavesToTheBrowser) {
  const Press cases[] = {
      {"F11", "F11"},                    // its full screen
      {"F12", "F12", m::Shift},          // its tools
      {"KeyR", "r", m::Meta},            // Command or Windows with anything
      {"ShiftLeft", "Shift", m::Shift},  // a modifier alone
      {"BracketLeft", "Dead"},           // half of an accented letter
      {"KeyA", "Unidentified"},
      {"KeyA", "\xE2\x82\xAC"},  // a character code page 437 lacks
      {"IntlRo", "\xC3\xA9",
       m::Alt},  // Alt changed it, and its place types nothing on a US keyboard
      {"F13", "F13"},
      {"", ""},
  };
  for (const Press& p : cases)
    EXPECT_FALSE(Key_Of_Browser(p.code, p.key, p.modifiers)) << p.code << " " << p.key;
}

}  // namespace
