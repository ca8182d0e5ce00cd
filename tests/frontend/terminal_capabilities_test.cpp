#include <gtest/gtest.h>

#include "frontend/terminal/repeat_probe.h"
#include "frontend/terminal/terminal_profile.h"
#include "frontend/terminal/terminfo.h"
#include "vt_model.h"

namespace {

using frontend::core::Charset;
using frontend::core::Repeat;
using frontend::terminal::RepeatProbe;
using frontend::terminal::TerminfoFacts;

TEST(TerminalCapabilities, TerminfoTellsErasingAndRepeatingPerTerminalType) {
  struct Case {
    const char* term;
    bool ech, el, bce, rep;
  };
  // Debian's ncurses-base entries.
  for (const Case c :
       {Case{"xterm-256color", true, true, true, true}, Case{"linux", true, true, true, false},
        Case{"tmux-256color", false, true, false, false},
        Case{"screen-256color", false, true, false, false},
        Case{"dumb", false, false, false, false},
        Case{"no-such-terminal", false, false, false, false},
        Case{"", false, false, false, false}}) {
    const TerminfoFacts f = frontend::terminal::Read_Terminfo(c.term);
    EXPECT_EQ(f.ech, c.ech) << c.term;
    EXPECT_EQ(f.el, c.el) << c.term;
    EXPECT_EQ(f.bce, c.bce) << c.term;
    EXPECT_EQ(f.rep, c.rep) << c.term;
  }
}

TEST(TerminalCapabilities, ErasingNeedsBackgroundColourErase) {
  using frontend::terminal::Choose_Presentation;
  const auto choose = [](TerminfoFacts f) {
    return Choose_Presentation({"xterm", "", true}, frontend::core::CharsetChoice::Automatic,
                               frontend::core::ColourChoice::Automatic, f);
  };
  EXPECT_TRUE(choose({true, true, true, true}).erase_in_colour);
  EXPECT_EQ(choose({true, true, true, true}).repeat, Repeat::Any);
  EXPECT_FALSE(choose({true, true, false, false}).erase_in_colour);  // vt220: no bce
  EXPECT_FALSE(choose({false, true, true, false}).erase_in_colour);
  EXPECT_EQ(choose({}).repeat, Repeat::None);
}

// What a terminal answers to the probe: the screen model repeats every character, as xterm does;
// `repeats` limits that to what another terminal repeats.
std::string Answers(Repeat repeats) {
  const RepeatProbe probe(Charset::Utf8);
  vt::Screen xterm(80, 25);
  xterm.Feed(probe.Query());
  const std::string answers = xterm.Take_Answers();
  if (repeats == Repeat::Any) return answers;
  return repeats == Repeat::Ascii ? "\x1b[1;3R\x1b[1;4R" : "\x1b[1;2R\x1b[1;3R";
}

TEST(TerminalCapabilities, TheProbeFindsWhatTheTerminalRepeats) {
  for (const Repeat repeats : {Repeat::Any, Repeat::Ascii, Repeat::None}) {
    RepeatProbe probe(Charset::Utf8);
    EXPECT_TRUE(probe.Take(Answers(repeats)));
    EXPECT_EQ(probe.Result(), repeats);
    EXPECT_EQ(probe.Other_Input(), "");
  }
  // A code page 437 terminal gets the middle dot as its own byte.
  EXPECT_EQ(RepeatProbe(Charset::Cp437).Query(), "\x1b[Hx\x1b[b\x1b[6n\xFA\x1b[b\x1b[6n");
  // No answer, or only one: nothing is repeated.
  RepeatProbe silent(Charset::Utf8);
  EXPECT_FALSE(silent.Take("\x1b[1;3R"));
  EXPECT_EQ(silent.Result(), Repeat::None);
}

TEST(TerminalCapabilities, KeysTypedDuringTheProbeAreKeptInOrder) {
  RepeatProbe probe(Charset::Utf8);
  // Keys before, between and after the answers, an answer cut in two by the reads, and an Esc
  // sequence that is no answer.
  EXPECT_FALSE(probe.Take("a\x1b[A\x1b[1;"));
  EXPECT_FALSE(probe.Take("3Rb\x1b"));
  EXPECT_TRUE(probe.Take("[1;5R\x1b[21~c"));
  EXPECT_EQ(probe.Result(), Repeat::Any);
  EXPECT_EQ(probe.Other_Input(), "a\x1b[Ab\x1b[21~c");
  // An Esc still waiting for its sequence when time runs out goes to the keys too.
  RepeatProbe cut(Charset::Utf8);
  cut.Take("\x1b[1;3Rx\x1b[");
  EXPECT_EQ(cut.Other_Input(), "x\x1b[");
}

}  // namespace
