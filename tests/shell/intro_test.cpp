/*
 * Runs the intro on a virtual clock and checks its texts, colours, timing, cursor, font and sound.
 * The host answers a wait by moving the clock to the deadline, and takes a snapshot first when the
 * wait is a pause, so a test can look back at moments that are gone when the intro returns. The
 * screen and console are built on a cell prepared beforehand, because the console reads its
 * colours from it. An intro that finds no adapter ends the program by an exception, which the
 * tests turn into an exit code.
 */
#include "shell/intro.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "images/screen_images.h"
#include "pc/program_end.h"
#include "pc/rom_font.h"
#include "support/screen_match.h"
#include "text/cp437.h"

namespace {

using test::Shows;
using test::Shows_Text;

// Lets every delay pass at once on the virtual clock and notes how the screen looked at each
// wait of a whole number of milliseconds (the intro's pauses; the sweeps wait microseconds).
class PauseHost : public pc::Host {
 public:
  // The state at the start of a pause, before the clock moves. The two rows are cut to 25 columns,
  // the length of the longer text, and the font is judged by the glyph of '0' alone.
  struct Pause {
    pc::Duration at, length;
    bool cursor_visible;
    std::string row7, row9;
    bool rom_font;
  };
  std::vector<Pause> pauses;

  void Wait(pc::Machine& m, std::optional<pc::Duration> deadline, bool for_input) override {
    // ASSERT returns from Wait at once on failure, so the deadline below is not read when there is
    // none.
    ASSERT_FALSE(for_input) << "the intro reads no input";
    ASSERT_TRUE(deadline.has_value());
    // The deadline is a point in time, so the length must be worked out before the clock is moved
    // to it.
    const pc::Duration length = *deadline - m.clock().Now();
    if (length % std::chrono::milliseconds(1) == pc::Duration{0})
      pauses.push_back({m.clock().Now(), length, m.video().Cursor_Visible(),
                        test::Text_At(m, 1, 7, 25), test::Text_At(m, 1, 9, 25),
                        m.char_generator().Glyph_Of('0') == pc::Rom_Font()['0']});
    // Without this step time would stand still, as nothing else in this host moves the clock.
    m.clock().Advance_To(*deadline);
  }
};

struct IntroTest : testing::Test {
  PauseHost host;
  pc::Machine m{host};
  // These two are optional so that they can be built in the constructor's body, after the cell is
  // put; plain members would be built before it and read other colours.
  std::optional<screen::TextScreen> screen;
  std::optional<screen::Console> console;
  shell::CharacterFont font{m};

  // The console takes its colours from the cell under the cursor at start: blink set, blue
  // background, so the intro's texts must show blue behind them and never blink.
  IntroTest() {
    // 0x97 is 1001 0111: bit 7 is blink, the next three bits are background 1 and the low four are
    // colour 7.
    m.video().Put_Cell(0, 0, ' ', 0x97);
    screen.emplace(m);
    console.emplace(*screen);
  }

  // Gives the exit code if the intro ends the program, and no value if it returns and the program
  // would go on.
  std::optional<int> Run() {
    try {
      shell::Run_Intro({m, *screen, *console, font});
    } catch (const pc::ProgramEnd& end) {
      return end.exit_code;
    }
    return std::nullopt;
  }
};

TEST_F(IntroTest, TwoLinesInTheirColoursWithPausesThenTheOwnFontAndTheCursor) {
  EXPECT_EQ(Run(), std::nullopt);

  // The texts are checked in pieces because the colour changes within a word; the pieces join
  // without a gap, here columns 1 to 10, then 11, then 12 to 15.
  EXPECT_TRUE(Shows(m, 1, 7, "iNiTiALiZi", 8, 1));
  EXPECT_TRUE(Shows(m, 11, 7, "N", 11, 1));
  EXPECT_TRUE(Shows(m, 12, 7, "G...", 3, 1));
  EXPECT_TRUE(Shows(m, 1, 9, "E", 7, 1));
  EXPECT_TRUE(Shows(m, 2, 9, "GA/VGA", 15, 1));
  EXPECT_TRUE(Shows(m, 8, 9, " S", 7, 1));
  EXPECT_TRUE(Shows(m, 10, 9, "ystem", 15, 1));
  EXPECT_TRUE(Shows(m, 15, 9, " D", 7, 1));
  EXPECT_TRUE(Shows(m, 17, 9, "etected..", 15, 1));
  // The first text ends in column 15, which leaves 65 cells up to column 80; the second ends in 25
  // and leaves 55.
  EXPECT_TRUE(Shows(m, 16, 7, std::string(65, ' '), 7, 1));  // the rest was cleared
  EXPECT_TRUE(Shows(m, 26, 9, std::string(55, ' '), 7, 1));
  EXPECT_TRUE(Shows(m, 1, 8, std::string(80, ' '), 7, 1));

  // Each sweep: 4 loops of p counts for each step it plays (400..101, then 100..399).
  const pc::Duration down = 4L * (400 + 101) * 300 / 2 * pc::Machine::Count_Loop_Time;
  // This gives 4 * 499 * 150 = 299400 counts, against 300600 for the sweep down. They differ
  // because a sweep stops one step short of its end value, so 400 is played on the way down but
  // not on the way up.
  const pc::Duration up = 4L * (100 + 399) * 300 / 2 * pc::Machine::Count_Loop_Time;
  ASSERT_EQ(host.pauses.size(), 2u);
  const PauseHost::Pause& first = host.pauses[0];
  EXPECT_EQ(first.at, down);
  EXPECT_EQ(first.length, std::chrono::milliseconds(750));
  EXPECT_FALSE(first.cursor_visible);
  EXPECT_EQ(first.row7, "iNiTiALiZiNG...          ");
  // The second line must still be blank during the first pause, as it is written after it.
  EXPECT_EQ(first.row9, std::string(25, ' '));
  EXPECT_TRUE(first.rom_font);
  const PauseHost::Pause& second = host.pauses[1];
  EXPECT_EQ(second.at, down + std::chrono::milliseconds(750) + up);
  EXPECT_FALSE(second.cursor_visible);
  EXPECT_EQ(second.row9, "EGA/VGA System Detected..");
  EXPECT_TRUE(second.rom_font);

  // The second pause's length shows here: past its start at down + 750 ms + up, 750 ms are left.
  EXPECT_EQ(m.clock().Now(), down + up + std::chrono::milliseconds(1500));
  // The snapshot of the second pause still had the ROM font, so the own font is loaded after that
  // pause and not earlier.
  EXPECT_NE(m.char_generator().Glyph_Of('0'), pc::Rom_Font()['0']);  // the own font
  EXPECT_EQ(m.video().Cursor_Start(), 0x05);
  EXPECT_EQ(m.video().Cursor_End(), 0x06);
  // A sweep has 300 steps of 4 toggles, which makes 1200 edges.
  EXPECT_EQ(m.speaker().Pending_Edges(), 2u * 1200);
}

TEST_F(IntroTest, HidesTheCursorWithStartLine26h) {
  // Seen from the first sweep's first wait.
  struct CursorHost : pc::Host {
    std::optional<std::pair<int, int>> first;
    void Wait(pc::Machine& m, std::optional<pc::Duration> deadline, bool) override {
      // Later waits must not overwrite the pair, since the intro gives the cursor its normal shape
      // back before it returns.
      if (!first) first = {m.video().Cursor_Start(), m.video().Cursor_End()};
      m.clock().Advance_To(*deadline);
    }
  } cursor_host;
  // The fixture's machine is tied to PauseHost, so this test builds its own set around the other
  // host.
  pc::Machine machine{cursor_host};
  screen::TextScreen text(machine);
  screen::Console plain(text);
  shell::CharacterFont own(machine);
  shell::Run_Intro({machine, text, plain, own});
  ASSERT_TRUE(cursor_host.first.has_value());
  EXPECT_EQ(cursor_host.first->first, 0x26);
  EXPECT_EQ(cursor_host.first->second, 0x07);
}

TEST_F(IntroTest, AdapterIsFoundByTheFirstOfTheThreeQueriesThatAnswers) {
  struct Case {
    pc::AdapterAnswers answers;
    bool runs;
  } cases[] = {{{true, true, true}, true},    // VGA
               {{true, false, false}, true},  // only the state-buffer query
               {{false, true, false}, true},  // only the video-access query
               {{false, false, true}, true},  // EGA: only the EGA information
               {{false, false, false}, false}};
  for (const Case& c : cases) {
    // A new host and machine for each case keep the text of one run from passing as the result of
    // the next.
    PauseHost h;
    pc::Machine machine{h};
    machine.video().Set_Answers(c.answers);
    screen::TextScreen text(machine);
    screen::Console plain(text);
    shell::CharacterFont own(machine);
    std::optional<int> code;
    try {
      shell::Run_Intro({machine, text, plain, own});
    } catch (const pc::ProgramEnd& end) {
      code = end.exit_code;
    }
    EXPECT_EQ(code.has_value(), !c.runs);
    // Ties the message to the outcome: the case in which no query answers must not claim an
    // adapter either.
    EXPECT_EQ(test::Text_At(machine, 1, 9, 7) == "EGA/VGA", c.runs);
  }
}

TEST_F(IntroTest, WithoutEgaOrVgaTheMessageScreenStaysForOneAndAHalfSecondsAndEndsWithZero) {
  m.video().Set_Adapter(pc::Adapter::None);
  EXPECT_EQ(Run(), 0);

  // The expected page starts as the bare picture, and the loop writes the two messages into it;
  // comparing whole pages then catches a stray cell anywhere.
  screen::ScreenImage expected = images::NoVideoScreen;
  const std::string messages[] = {"■ Requires EGA/VGA Graphics!"_cp437,
                                  "■ 3 x Credits Nuked !!"_cp437};
  for (int row = 0; row < 2; ++row) {
    EXPECT_TRUE(Shows(m, 14, 3 + row, messages[row], 12, 1)) << row;
    for (std::size_t i = 0; i < messages[row].size(); ++i) {
      // Row 3, column 14 is cell 2 * 80 + 13 = 173, so its character is byte 346 and its attribute
      // byte 347. The CP437 strings hold one byte a character, so i counts columns.
      const std::size_t at = ((2 + row) * 80 + 13 + i) * 2;
      expected[at] = static_cast<std::uint8_t>(messages[row][i]);
      expected[at + 1] = screen::Attribute(12, 1);
    }
  }
  EXPECT_EQ(m.video().Text_Page(), expected);  // the picture, and only the two messages on it

  ASSERT_EQ(host.pauses.size(), 1u);
  // The pause starts at time zero, so no sweep was played before the message.
  EXPECT_EQ(host.pauses[0].at, pc::Duration{0});
  EXPECT_EQ(host.pauses[0].length, std::chrono::milliseconds(1500));
  EXPECT_FALSE(host.pauses[0].cursor_visible);
  EXPECT_EQ(m.clock().Now(), std::chrono::milliseconds(1500));
  EXPECT_EQ(m.video().Cursor_Start(), 0x05);
  EXPECT_EQ(m.video().Cursor_End(), 0x06);
  // No sound and no font: nothing reached port 61h or the character generator.
  EXPECT_EQ(m.speaker().Pending_Edges(), 0u);
  EXPECT_TRUE(m.Bus().Events().empty());
  // The whole font is compared here, where the other tests judge by '0' alone.
  for (int code = 0; code < 256; ++code)
    ASSERT_EQ(m.char_generator().Glyph_Of(static_cast<std::uint8_t>(code)), pc::Rom_Font()[code]);
}

}  // namespace
