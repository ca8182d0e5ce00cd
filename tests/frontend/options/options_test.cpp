/*
 * Checks the two steps that settle how the program starts and looks. Parse_Command_Line turns the
 * argument words into options, or into text and an exit code with run false; both come back as
 * values, so no output has to be captured. Choose_Presentation combines the environment with the
 * charset and colour choices: Automatic leaves a matter to the environment, while a named choice
 * overrides it. Locale_Allows_Utf8 decides from three locale settings whether UTF-8 may be used.
 */
#include "frontend/options/options.h"

#include <gtest/gtest.h>

#include "frontend/terminal/terminal_profile.h"

namespace {

using namespace frontend::options;
using namespace frontend::terminal;
using namespace frontend::core;

TEST(TerminalOptions, ChooseOnlyHowThePcIsShown) {
  struct Case {
    std::vector<std::string> args;
    CharsetChoice charset;
    ColourChoice colours;
  };
  // Of two options for the same thing the last one wins: --cp437 then --utf8 gives Utf8. A charset
  // option leaves the colours Automatic, and a colour option the charset.
  const Case cases[] = {
      {{"vkcappgen"}, CharsetChoice::Automatic, ColourChoice::Automatic},
      {{"vkcappgen", "--cp437"}, CharsetChoice::Cp437, ColourChoice::Automatic},
      {{"vkcappgen", "--cp437", "--utf8"}, CharsetChoice::Utf8, ColourChoice::Automatic},
      {{"vkcappgen", "--truecolor"}, CharsetChoice::Automatic, ColourChoice::TrueColour},
      {{"vkcappgen", "--truecolor", "--16-colors"},
       CharsetChoice::Automatic,
       ColourChoice::Sixteen},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = Parse_Command_Line(c.args);
    EXPECT_TRUE(parsed.run);
    EXPECT_EQ(parsed.options.charset, c.charset);
    EXPECT_EQ(parsed.options.colours, c.colours);
  }
}

TEST(TerminalOptions, HelpVersionAndMistakes) {
  // Asking for help is not a mistake: run is false, but the exit code is 0 and the text goes to
  // out, whereas a mistake gives 2 and writes to err alone.
  const ParsedCommandLine help = Parse_Command_Line({"vkcappgen", "--help"});
  EXPECT_FALSE(help.run);
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("--truecolor"), std::string::npos);
  const ParsedCommandLine version = Parse_Command_Line({"vkcappgen", "--version"});
  EXPECT_EQ(version.out, "vkcappgen 0.15α\n");

  for (const std::vector<std::string>& bad : {std::vector<std::string>{"vkcappgen", "--bogus"},
                                              {"vkcappgen", "-x"},
                                              {"vkcappgen", "--cp437=yes"},
                                              {"vkcappgen", "file.txt"},
                                              {"vkcappgen", "--utf8", "--nope"}}) {
    const ParsedCommandLine parsed = Parse_Command_Line(bad);
    EXPECT_FALSE(parsed.run) << bad.back();
    EXPECT_EQ(parsed.exit_code, 2) << bad.back();
    EXPECT_TRUE(parsed.out.empty());
    // One line, naming what was wrong.
    EXPECT_EQ(parsed.err.find('\n'), parsed.err.size() - 1) << parsed.err;
    // Cut at the equals sign, --cp437=yes must appear as --cp437; without one, find gives npos and
    // substr keeps the whole word.
    EXPECT_NE(parsed.err.find(bad.back().substr(0, bad.back().find('='))), std::string::npos)
        << parsed.err;
  }
}

TEST(TerminalOptions, FreeMemoryInKibWithinItsRange) {
  // Without the option the field tests false, so a caller can tell no request from the smallest
  // accepted one, 16 KiB.
  EXPECT_FALSE(Parse_Command_Line({"vkcappgen"}).options.free_memory_bytes);
  // The option counts in KiB and the field in bytes: 16 becomes 16384. The top value, 8388608 KiB,
  // is 8 GiB, past what 32 bits hold, hence the 8ull that keeps the product from overflowing int.
  const struct {
    std::vector<std::string> args;
    std::size_t bytes;
  } good[] = {
      {{"vkcappgen", "--free-memory", "16"}, 16 * 1024},
      {{"vkcappgen", "--free-memory=640"}, 640 * 1024},
      {{"vkcappgen", "--free-memory", "8388608", "--utf8"}, 8ull * 1024 * 1024 * 1024},
  };
  for (const auto& c : good) {
    const ParsedCommandLine parsed = Parse_Command_Line(c.args);
    EXPECT_TRUE(parsed.run) << parsed.err;
    EXPECT_EQ(parsed.options.free_memory_bytes, c.bytes) << c.args[1];
  }
  // 15 and 8388609 are the first numbers outside the range, and the long row of nines is past 64
  // bits. Signs, spaces, suffixes and hex are refused too.
  for (const char* bad :
       {"15", "8388609", "99999999999999999999999", "-1", "+20", "1k", "", " 64", "0x40"}) {
    // The value is a word of its own, so the empty string and -1 count as values given and are
    // quoted back in the message; an absent word gets the other message below.
    const ParsedCommandLine parsed = Parse_Command_Line({"vkcappgen", "--free-memory", bad});
    EXPECT_FALSE(parsed.run) << bad;
    EXPECT_EQ(parsed.exit_code, 2);
    EXPECT_NE(parsed.err.find("from 16 to 8388608, not '" + std::string(bad) + "'"),
              std::string::npos)
        << parsed.err;
  }
  const ParsedCommandLine missing = Parse_Command_Line({"vkcappgen", "--free-memory"});
  EXPECT_FALSE(missing.run);
  EXPECT_NE(missing.err.find("--free-memory needs a number of KiB"), std::string::npos)
      << missing.err;
  EXPECT_NE(Parse_Command_Line({"vkcappgen", "--help"}).out.find("--free-memory KIB"),
            std::string::npos);
}

TEST(TerminalPresentation, FollowsTheEnvironmentUnlessTold) {
  // The three settings are the terminal's name, a colour word and whether UTF-8 is allowed. A name
  // ending in 256color is not enough for true colour: that takes a colour word such as truecolor.
  const Presentation plain = Choose_Presentation({"xterm-256color", "", true},
                                                 CharsetChoice::Automatic, ColourChoice::Automatic);
  EXPECT_EQ(plain.charset, Charset::Utf8);
  EXPECT_EQ(plain.colours, Colours::Sixteen);
  EXPECT_TRUE(plain.mouse && plain.alternate_screen && plain.bracketed_paste);

  EXPECT_EQ(Choose_Presentation({"xterm", "truecolor", true}, CharsetChoice::Automatic,
                                ColourChoice::Automatic)
                .colours,
            Colours::TrueColour);
  EXPECT_EQ(
      Choose_Presentation({"xterm", "24bit", true}, CharsetChoice::Automatic, ColourChoice::Sixteen)
          .colours,
      Colours::Sixteen);
  EXPECT_EQ(
      Choose_Presentation({"xterm", "", false}, CharsetChoice::Automatic, ColourChoice::Automatic)
          .charset,
      Charset::Cp437);
  // The same UTF-8 setting of false as above, but the named charset wins over it.
  EXPECT_EQ(Choose_Presentation({"xterm", "", false}, CharsetChoice::Utf8, ColourChoice::Automatic)
                .charset,
            Charset::Utf8);

  const Presentation console =
      Choose_Presentation({"linux", "", true}, CharsetChoice::Automatic, ColourChoice::Automatic);
  EXPECT_FALSE(console.alternate_screen || console.mouse || console.bracketed_paste);
  EXPECT_EQ(console.cursor_shapes, CursorShapes::LinuxConsole);
  EXPECT_FALSE(
      Choose_Presentation({"vt100", "", true}, CharsetChoice::Automatic, ColourChoice::Automatic)
          .mouse);
}

// UTF-8 unless the locale names another character set: the C and POSIX locales, an unset one
// and one without a character set run in UTF-8 terminals nearly always.
TEST(TerminalPresentation, TheLocaleChoosesCp437OnlyWhenItNamesAnotherCharacterSet) {
  // The locale fields stand in order of precedence: the first that is not empty decides alone. So
  // C in lc_all hides an ISO-8859-1 lc_ctype, and KOI8-R in lc_ctype hides a UTF-8 lang.
  struct Case {
    std::string_view lc_all, lc_ctype, lang;
    bool utf8;
  };
  // Letter case, the hyphen and a part after @ make no difference: C.utf8 and de_DE.utf-8@euro
  // both count as UTF-8.
  const Case cases[] = {
      {"", "", "en_GB.UTF-8", true},
      {"", "", "C.utf8", true},
      {"", "de_DE.utf-8@euro", "C", true},
      {"", "UTF-8", "C", true},  // a bare character set, as ssh may pass on
      {"", "", "", true},
      {"", "", "C", true},
      {"", "", "POSIX", true},
      {"C", "de_DE.ISO-8859-1", "", true},  // LC_ALL wins
      {"", "", "en_US", true},              // names no character set
      {"", "", "de_DE.ISO-8859-1", false},
      {"", "ru_RU.KOI8-R", "en_GB.UTF-8", false},
      {"de_DE.ISO-8859-15@euro", "en_GB.UTF-8", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Locale_Allows_Utf8(c.lc_all, c.lc_ctype, c.lang), c.utf8)
        << c.lc_all << "|" << c.lc_ctype << "|" << c.lang;
  EXPECT_NE(Parse_Command_Line({"vkcappgen", "--help"}).out.find("POSIX"), std::string::npos);
}

// A dumb terminal cannot show the PC; an unset TERM is taken for an ANSI terminal.
TEST(TerminalPresentation, OnlyADumbTerminalCannotShowThePc) {
  EXPECT_FALSE(
      Choose_Presentation({"dumb", "", true}, CharsetChoice::Automatic, ColourChoice::Automatic)
          .full_screen);
  for (std::string_view term : {"", "xterm-256color", "linux", "vt100", "ansi", "screen"})
    EXPECT_TRUE(
        Choose_Presentation({term, "", true}, CharsetChoice::Automatic, ColourChoice::Automatic)
            .full_screen)
        << term;
}

}  // namespace

namespace {

TEST(TerminalOptions, WindowEightDotAndQuiet) {
  const auto parsed = frontend::options::Parse_Command_Line({"vkcappgen"});
  EXPECT_FALSE(parsed.options.window || parsed.options.eight_dot || parsed.options.quiet);
  const auto all =
      frontend::options::Parse_Command_Line({"vkcappgen", "--window", "--8-dot", "--quiet"});
  EXPECT_TRUE(all.run) << all.err;
  EXPECT_TRUE(all.options.window && all.options.eight_dot && all.options.quiet);
  const auto bad = frontend::options::Parse_Command_Line({"vkcappgen", "--window=yes"});
  EXPECT_FALSE(bad.run);
  EXPECT_EQ(bad.exit_code, 2);
  // Narrow cells without a window would do nothing at all: refused, whatever the order.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"vkcappgen", "--8-dot"}, {"vkcappgen", "--8-dot", "--quiet"}}) {
    const auto alone = frontend::options::Parse_Command_Line(args);
    EXPECT_FALSE(alone.run);
    EXPECT_EQ(alone.exit_code, 2);
    EXPECT_EQ(alone.err, "vkcappgen: --8-dot is for a window: give --window too (try --help)\n");
  }
  // Here --8-dot comes before --window and is accepted, so the pairing has to be judged after the
  // last word is read.
  EXPECT_TRUE(frontend::options::Parse_Command_Line({"vkcappgen", "--8-dot", "--window"}).run);
  const std::string help = frontend::options::Parse_Command_Line({"vkcappgen", "--help"}).out;
  for (const char* option : {"--window", "--8-dot", "--quiet"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace
