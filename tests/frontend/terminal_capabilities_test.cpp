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

TEST(TerminalCapabilities, TerminfoTellsCursorAddressingErasingAndRepeatingPerTerminalType) {
  struct Case {
    const char* term;
    const char* entry;
    bool ansi_cursor, ech, el, bce, rep;
  };
  // Debian's ncurses-base entries.
  for (const Case c : {
           Case{"xterm-256color", "xterm-256color", true, true, true, true, true},
           Case{"linux", "linux", true, true, true, true, false},
           Case{"tmux-256color", "tmux-256color", true, false, true, false, false},
           Case{"screen-256color", "screen-256color", true, false, true, false, false},
           Case{"vt100", "vt100", true, false, true, false, false},  // its cup has padding
           Case{"vt52", "vt52", false, false, true, false, false},   // ESC Y row column
           Case{"dumb", "dumb", false, false, false, false, false},  // no cup at all
           // A name in capitals is its entry's, as whoever typed it meant.
           Case{"DUMB", "dumb", false, false, false, false, false},
           Case{"VT52", "vt52", false, false, true, false, false},
           Case{"XTERM-256color", "xterm-256color", true, true, true, true, true},
           Case{"no-such-terminal", "", false, false, false, false, false},
           Case{"", "", false, false, false, false, false},
       }) {
    const TerminfoFacts f = frontend::terminal::Read_Terminfo(c.term);
    EXPECT_EQ(f.entry, c.entry) << c.term;
    EXPECT_EQ(f.ansi_cursor, c.ansi_cursor) << c.term;
    EXPECT_EQ(f.ech, c.ech) << c.term;
    EXPECT_EQ(f.el, c.el) << c.term;
    EXPECT_EQ(f.bce, c.bce) << c.term;
    EXPECT_EQ(f.rep, c.rep) << c.term;
  }
}

TEST(TerminalCapabilities, OnlyTheAnsiFormOfCursorAddressingIsTheProgramsOwn) {
  const std::pair<const char*, bool> cases[] = {
      {"\x1b[%i%p1%d;%p2%dH", true},
      {"\x1b[%i%p1%d;%p2%dH$<5>", true},        // padding
      {"\x9b%i%p1%d;%p2%dH", true},             // 8-bit CSI
      {"\x1b[%i%p1%02d;%p2%03dH", true},        // leading zeros
      {"\x1b[%p1%{1}%+%d;%p2%{1}%+%dH", true},  // counted from 1 by hand
      {"\x1bY%p1%' '%+%c%p2%' '%+%c", false},   // vt52
      {"\x1b=%p1%' '%+%c%p2%' '%+%c", false},   // adm3a
      {"\x1b[%p1%d;%p2%dH", false},             // counted from 0
      {"\x1b[%i%p2%d;%p1%dH", false},           // column first
      {"\x1b[%i%p1%d;%p2%df", false},           // HVP, not what the program sends
      {"\x1b&a%p1%dy%p2%dC", false},            // hp
      {"", false},
  };
  for (const auto& [cup, ansi] : cases)
    EXPECT_EQ(frontend::terminal::Is_Ansi_Cursor_Address(cup), ansi) << cup + 1;
}

// A terminal that cannot be driven is refused by its terminfo entry; a TERM without one is taken
// for ANSI.
TEST(TerminalCapabilities, TerminalsThatCannotPlaceTheCursorAsTheProgramDoesAreRefused) {
  using frontend::terminal::Choose_Presentation;
  const std::pair<const char*, bool> cases[] = {
      {"xterm-256color", true}, {"vt100", true}, {"linux", true}, {"screen", true},
      {"ansi", true},           {"LINUX", true}, {"", true},      {"no-such-terminal", true},
      {"dumb", false},          {"DUMB", false}, {"Dumb", false}, {"vt52", false},
      {"VT52", false},
  };
  for (const auto& [term, shown] : cases) {
    const auto p = Choose_Presentation({term, "", true}, frontend::core::CharsetChoice::Automatic,
                                       frontend::core::ColourChoice::Automatic,
                                       frontend::terminal::Read_Terminfo(term));
    EXPECT_EQ(p.full_screen, shown) << term;
  }
  // TERM=LINUX is the console's entry, and gets the console's ways.
  const auto console = Choose_Presentation(
      {"LINUX", "", true}, frontend::core::CharsetChoice::Automatic,
      frontend::core::ColourChoice::Automatic, frontend::terminal::Read_Terminfo("LINUX"));
  EXPECT_FALSE(console.alternate_screen);
}

// Unless told, 24-bit colour where COLORTERM says so, else the 256-colour palette where the
// entry has it, else the terminal's 16; --16-colors keeps the 16 in any terminal.
TEST(TerminalCapabilities, ColoursFollowColortermThenTheEntrysColoursUnlessTold) {
  using frontend::core::ColourChoice;
  using frontend::core::Colours;
  struct Case {
    const char* term;
    const char* colorterm;
    ColourChoice choice;
    Colours colours;
  };
  for (const Case c : {
           Case{"xterm-256color", "", ColourChoice::Automatic, Colours::Indexed256},
           Case{"screen-256color", "", ColourChoice::Automatic, Colours::Indexed256},
           Case{"xterm-256color", "truecolor", ColourChoice::Automatic, Colours::TrueColour},
           Case{"xterm-256color", "", ColourChoice::Sixteen, Colours::Sixteen},
           Case{"xterm-256color", "", ColourChoice::TrueColour, Colours::TrueColour},
           Case{"xterm", "", ColourChoice::Automatic, Colours::Sixteen},  // 8 colours
           Case{"linux", "", ColourChoice::Automatic, Colours::Sixteen},
           Case{"no-such-terminal", "", ColourChoice::Automatic, Colours::Sixteen},
       }) {
    const auto p = frontend::terminal::Choose_Presentation(
        {c.term, c.colorterm, true}, frontend::core::CharsetChoice::Automatic, c.choice,
        frontend::terminal::Read_Terminfo(c.term));
    EXPECT_EQ(p.colours, c.colours) << c.term << " " << c.colorterm << " " << int(c.choice);
  }
}

TEST(TerminalCapabilities, ErasingNeedsBackgroundColourErase) {
  using frontend::terminal::Choose_Presentation;
  const auto choose = [](bool ech, bool el, bool bce, bool rep) {
    TerminfoFacts f;
    f.ech = ech;
    f.el = el;
    f.bce = bce;
    f.rep = rep;
    return Choose_Presentation({"xterm", "", true}, frontend::core::CharsetChoice::Automatic,
                               frontend::core::ColourChoice::Automatic, f);
  };
  EXPECT_TRUE(choose(true, true, true, true).erase_in_colour);
  EXPECT_EQ(choose(true, true, true, true).repeat, Repeat::Any);
  EXPECT_FALSE(choose(true, true, false, false).erase_in_colour);  // vt220: no bce
  EXPECT_FALSE(choose(false, true, true, false).erase_in_colour);
  EXPECT_EQ(choose(false, false, false, false).repeat, Repeat::None);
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
