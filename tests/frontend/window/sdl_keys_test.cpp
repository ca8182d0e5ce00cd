/*
 * Checks that SDL key presses and typed text become the same key events that the terminal side
 * gives for the matching bytes. Each test passes one form of a key to the window's conversion and
 * the other to Keys_From_Terminal, then compares the results. A few are also held to fixed key
 * words, and the last checks settle whether a letter counts as a press or as text.
 */
#include "frontend/window/sdl_keys.h"

#include <gtest/gtest.h>

#include "frontend/core/ansi/terminal_keys.h"
#include "pc/pc_keys.h"

namespace {

using frontend::core::KeyEvent;

using test::Keys_From_Terminal;

SDL_Keysym Press(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Keysym k{};
  k.scancode = scancode;
  k.sym = sym;
  k.mod = mod;
  return k;
}

TEST(WindowKeys, PressesGiveTheTerminalsCodesForTheSameKeys) {
  struct Case {
    SDL_Keysym press;
    std::string_view terminal_bytes;
  };
  const Case cases[] = {
      {Press(SDL_SCANCODE_F1, SDLK_F1), "\x1bOP"},
      {Press(SDL_SCANCODE_F10, SDLK_F10), "\x1b[21~"},
      {Press(SDL_SCANCODE_F10, SDLK_F10, KMOD_LSHIFT), "\x1b[21;2~"},
      {Press(SDL_SCANCODE_X, SDLK_x, KMOD_LALT), "\x1bx"},
      {Press(SDL_SCANCODE_E, SDLK_e, KMOD_RALT),
       "\x1b"
       "e"},
      {Press(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL), "\x01"},
      {Press(SDL_SCANCODE_UP, SDLK_UP), "\x1b[A"},
      {Press(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL), "\x1b[1;5D"},
      {Press(SDL_SCANCODE_HOME, SDLK_HOME), "\x1b[H"},
      {Press(SDL_SCANCODE_END, SDLK_END), "\x1b[F"},
      {Press(SDL_SCANCODE_INSERT, SDLK_INSERT), "\x1b[2~"},
      {Press(SDL_SCANCODE_DELETE, SDLK_DELETE), "\x1b[3~"},
      {Press(SDL_SCANCODE_TAB, SDLK_TAB), "\t"},
      {Press(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT), "\x1b[Z"},
      {Press(SDL_SCANCODE_RETURN, SDLK_RETURN), "\r"},
      {Press(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), "\r"},
      {Press(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), "\x7f"},
      {Press(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), "\x1b"},
      // The keypad with Num Lock off is the grey keys.
      {Press(SDL_SCANCODE_KP_8, SDLK_KP_8), "\x1b[A"},
  };
  for (const Case& c : cases) {
    const auto expected = Keys_From_Terminal(c.terminal_bytes);
    // A sequence read as no key or as several stops the test here, so front() below is never
    // called on an empty list.
    ASSERT_EQ(expected.size(), 1u) << SDL_GetScancodeName(c.press.scancode);
    EXPECT_EQ(frontend::window::Key_Of_Press(c.press), expected.front())
        << SDL_GetScancodeName(c.press.scancode);
  }
  // The right BIOS words, not just the same ones.
  EXPECT_EQ(frontend::window::Key_Of_Press(Press(SDL_SCANCODE_F10, SDLK_F10))->key,
            pc::keys::F(10));
  // The scan code comes first and the character second: Alt-X is 2Dh with no character, while the
  // typed é in the next test is 0 with 82h.
  EXPECT_EQ(frontend::window::Key_Of_Press(Press(SDL_SCANCODE_X, SDLK_x, KMOD_LALT))->key,
            (pc::KeyWord{0x2D, 0}));
}

TEST(WindowKeys, TypedTextByItsCodePage437Code) {
  struct Case {
    std::string_view utf8;
    Uint16 mod;
  };
  // The whole lists are compared, so "ab" must give two keys in that order, and the two-byte é and
  // three-byte shade block must match what the terminal makes of the same UTF-8.
  for (const Case c :
       {Case{"a", KMOD_NONE}, Case{"A", KMOD_LSHIFT}, Case{"?", KMOD_LSHIFT}, Case{" ", KMOD_NONE},
        Case{"\xC3\xA9", KMOD_NONE}, Case{"\xE2\x96\x91", KMOD_NONE}, Case{"ab", KMOD_NONE}}) {
    EXPECT_EQ(frontend::window::Keys_Of_Text(c.utf8, c.mod), Keys_From_Terminal(c.utf8)) << c.utf8;
  }
  EXPECT_EQ(frontend::window::Keys_Of_Text("\xC3\xA9", 0).front().key, (pc::KeyWord{0, 0x82}));
  // A key that types is taken as its text, not also as its press; with Ctrl or Alt the other
  // way round; a character code page 437 lacks is left out.
  EXPECT_FALSE(frontend::window::Key_Of_Press(Press(SDL_SCANCODE_A, SDLK_a)));
  EXPECT_TRUE(frontend::window::Keys_Of_Text("a", KMOD_LCTRL).empty());
  // These three bytes are the euro sign, U+20AC.
  EXPECT_TRUE(frontend::window::Keys_Of_Text("\xE2\x82\xAC", 0).empty());
}

}  // namespace
