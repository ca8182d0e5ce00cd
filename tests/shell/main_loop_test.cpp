/*
 * Plays whole sessions of the program from scripted keys and checks the menu, the forms, the
 * boxes, the saved files and the exit screen. A script is queued first and then played by Run; its
 * Then steps look at the screen between two keys, and the checks after Run see what the program
 * left. The highlighted topic is read from the screen and the chosen one from the program, because
 * the two can differ. Tests that save files make a temporary folder the current directory and put
 * the old one back before they check anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "forms/application_form.h"
#include "images/screen_images.h"
#include "pc/pc_keys.h"
#include "pc/rom_font.h"
#include "shell/program.h"
#include "support/rig.h"
#include "support/screen_match.h"
#include "support/temp_dir.h"
#include "text/cp437.h"

namespace {

namespace k = pc::keys;
using test::Shows;

// The program gets no folders here, so it saves into the process's current directory.
struct MainLoopTest : testing::Test {
  test::Rig rig;
  pc::Machine& m = rig.machine;
  shell::Program program{m};

  std::optional<int> Run() {
    return rig.Run([&] { program.Run(); });
  }

  // The topic under the bar, read from the screen.
  int Highlighted() const {
    // Returns 0 when no topic is highlighted and -1 when more than one is: with bars on 2 and 5,
    // found becomes 2 and then -1. A bar left behind by a move can thus not pass for a right
    // answer.
    int found = 0;
    for (int n = 1; n <= 6; ++n)
      if (test::Attr_At(m, 23, 17 + n) == screen::Attribute(15, 1)) found = found ? -1 : n;
    return found;
  }
};

TEST_F(MainLoopTest, StatusLineAndMenuOverTheBackdrop) {
  rig.script.Then([&] {
    EXPECT_TRUE(Shows(m, 1, 25, "   F1  HELP   ", 11, 3));
    EXPECT_TRUE(Shows(m, 15, 25, "│"_cp437, 0, 3));
    EXPECT_TRUE(Shows(m, 16, 25,
                      "         Slap Enter Over Your Choice to Fill Out An App          ", 11, 3));
    // Character 0x10 is the pointer in column 22, just left of the topics, which start in column
    // 23.
    EXPECT_TRUE(Shows(m, 22, 18, "\x10", 11, 1));
    EXPECT_TRUE(Shows(m, 23, 18, "CODER    - Apply as a ZyNTH Coder     ", 15, 1));
    EXPECT_TRUE(Shows(m, 23, 23, "HQ BOARD - Apply to VKC as a HQ Board ", 7, 0));
    // Outside the menu area the backdrop shows.
    for (int y : {1, 17, 24})
      for (int x = 1; x <= 80; ++x)
        ASSERT_EQ(test::Attr_At(m, x, y), images::MainBackdrop[((y - 1) * 80 + x - 1) * 2 + 1]);
  });
  rig.script.Key(k::Alt('x'));
  EXPECT_EQ(Run(), 0);
}

TEST_F(MainLoopTest, ChosenTopicStaysHighlightedOnTheNextPass) {
  // Two Downs reach topic 3. Esc on the menu does not leave it but jumps to the last topic, 6, and
  // Down wraps from there to 1. The later Escs close the boxes that Alt-A and F1 opened; if a box
  // had failed to open, its Esc would reach the menu and the bar would be on 6 again.
  rig.script
      .Keys({k::Down, k::Down, k::Enter, k::Esc})  // Esc leaves the form
      .Then([&] { EXPECT_EQ(Highlighted(), 3); })
      .Keys({k::Esc})
      .Then([&] { EXPECT_EQ(Highlighted(), 6); })
      .Keys({k::Enter, k::Esc})
      .Then([&] { EXPECT_EQ(Highlighted(), 6); })
      .Keys({k::Down, k::Typed('5'), k::F(2), k::Alt('a'), k::Esc, k::F(1), k::Esc})
      .Then([&] { EXPECT_EQ(Highlighted(), 1); })
      .Key(k::Alt('x'));
  EXPECT_EQ(Run(), 0);
  // The bar ended on 1, but the last topic entered was 6.
  EXPECT_EQ(program.Pick(), 6);  // the pick changes only when the menu returns
}

TEST_F(MainLoopTest, AltXLeavesTheExitScreenInTheStandardFontWithTheCursorUnderIt) {
  // Compares all 256 glyphs, so a single one left from the own font makes it false.
  const auto rom_everywhere = [&] {
    for (int code = 0; code < 256; ++code)
      if (m.char_generator().Glyph_Of(static_cast<std::uint8_t>(code)) != pc::Rom_Font()[code])
        return false;
    return true;
  };
  // Checked while the menu is up, because the same test after the run would prove nothing if the
  // own font had never been loaded.
  rig.script.Then([&] { EXPECT_FALSE(rom_everywhere()) << "the menu shows the own font"; })
      .Key(k::Alt('x'));
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(rom_everywhere());
  EXPECT_EQ(m.video().Text_Page(), images::ExitScreen);
  // The cursor is counted from 0; adding 1 gives the column and row as the other checks count
  // them, here the first column of row 15.
  EXPECT_EQ(m.video().Cursor_Col() + 1, 1);
  EXPECT_EQ(m.video().Cursor_Row() + 1, 15);
  EXPECT_EQ(m.video().Cursor_Start(), 5);
  EXPECT_EQ(m.video().Cursor_End(), 6);
  EXPECT_TRUE(rig.script.Finished());
}

// Goes through the six topics in order, entering each and coming back, so a form opened for the
// wrong topic shows up as a wrong backdrop.
TEST_F(MainLoopTest, PicksOpenTheirFormsAndTheMenuComesBackOnTheSameTopic) {
  // The form's backdrop everywhere but in its fields and on the two bottom rows.
  const auto in_form = [&](const forms::ApplicationForm& form) {
    // The check is built now and run later, during Run. It keeps a reference to the form, which
    // works because the forms are objects at namespace scope that outlive the script.
    return [&] {
      // The status line is checked by itself, as the comparison below stops at row 23.
      EXPECT_TRUE(Shows(m, 1, 25, "[ESC] QUiT TO MAiN  [F1] HELP  [F10] SAVE ", 11, 3));
      int differing = 0;
      for (int y = 1; y <= 23; ++y)
        for (int x = 1; x <= 80; ++x) {
          // A field covers as many columns as its mask is long: one at column 10 with a mask of 5
          // takes up 10 to 14, and 15 is backdrop again.
          bool in_field = false;
          for (const forms::FormField& f : form.fields)
            in_field = in_field || (y == f.row && x >= f.column &&
                                    x < f.column + static_cast<int>(f.mask.size()));
          // This is the offset of the character byte; the attribute after it is not compared.
          const std::size_t at = static_cast<std::size_t>(((y - 1) * 80 + x - 1) * 2);
          if (!in_field && m.video().Text_Page()[at] != form.backdrop[at]) ++differing;
        }
      // Counting first and testing once gives a single message with the form's suffix, not one for
      // each wrong cell.
      EXPECT_EQ(differing, 0) << form.suffix;
    };
  };
  rig.script.Key(k::Enter)
      .Then(in_form(forms::CoderForm))
      .Key(k::Alt('x'))  // only beeps inside a form
      .Key(k::Esc)
      .Then([&] { EXPECT_EQ(Highlighted(), 1); })
      .Keys({k::Down, k::Enter})
      .Then(in_form(forms::CourierForm))
      .Key(k::Esc)
      .Then([&] { EXPECT_EQ(Highlighted(), 2); })
      .Keys({k::Down, k::Enter})
      .Then(in_form(forms::MemberForm))
      .Key(k::Esc)
      .Keys({k::Down, k::Enter})  // the pay site has no form, only a box
      .Then([&] { EXPECT_TRUE(test::Shows_Text(m, 31, 7, " NON-FATAL ERROR ")); })
      .Key(k::Esc)
      .Then([&] {
        // The box closed onto the menu with the bar still on the topic that opened it.
        EXPECT_EQ(Highlighted(), 4);
        EXPECT_TRUE(Shows(m, 1, 25, "   F1  HELP   ", 11, 3));
      })
      .Keys({k::Down, k::Enter})
      .Then(in_form(forms::DistroForm))
      .Key(k::Esc)
      .Keys({k::Down, k::Enter})
      .Then(in_form(forms::HqBoardForm))
      .Key(k::Esc)
      .Then([&] { EXPECT_EQ(Highlighted(), 6); })
      .Key(k::Alt('x'));
  EXPECT_EQ(Run(), 0);
  // A beep is the timer's tone (gate and data bits on); the intro's sweeps only toggle data.
  const auto edges = m.speaker().Take_Edges();
  // The edges cover the whole run with the intro's sweeps in it, so finding some edges would prove
  // nothing; the gate and data bits must be on together.
  EXPECT_TRUE(std::any_of(edges.begin(), edges.end(), [](const pc::Speaker::Edge& e) {
    return (e.port61 & 0x03) == 0x03;
  })) << "Alt-X in a form beeps";
}

// Saving writes into the current directory.
TEST_F(MainLoopTest, F10SavesInTheCurrentDirectoryAndTheMenuComesBack) {
  test::TempDir dir;
  // The current directory belongs to the whole process, so it has to be put back or later tests
  // would run in this folder.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  // Up from the first topic wraps to the sixth, the HQ board.
  rig.script.Keys({k::Up, k::Enter})
      .Type("Zip Zap")
      .Key(k::F(10))
      .Then([&] {
        EXPECT_EQ(Highlighted(), 6);
        EXPECT_TRUE(Shows(m, 1, 25, "   F1  HELP   ", 11, 3));
      })
      .Key(k::Alt('x'));
  // The code is kept and tested after the directory is restored, so a failed check cannot skip the
  // restoring.
  const auto code = Run();
  std::filesystem::current_path(before);
  EXPECT_EQ(code, 0);
  // The name is made from the first field with the space dropped: "Zip Zap" gives "ZipZa", five
  // characters, and then the form's suffix.
  EXPECT_EQ(dir.Names(), std::set<std::string>{"ZipZa-hq.vkc"});
  EXPECT_EQ(dir.Read("ZipZa-hq.vkc").substr(0, 9), "Zip Zap\r\n");
  // Seven characters of text and fifteen line ends of two bytes make 37, so the empty fields are
  // written as empty lines.
  EXPECT_EQ(dir.Read("ZipZa-hq.vkc").size(), 7u + 2 * 15);
}

// What the front-ends name when the program ends: each file saved in the run, once, with its
// folder as an absolute path; leaving a form with Esc or a save that failed adds nothing.
TEST_F(MainLoopTest, TheRunKeepsARecordOfTheFilesItSaved) {
  test::TempDir dir;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  // Read back from the system and not taken from dir, since a path that goes through a symbolic
  // link can be spelled differently once it is the current directory.
  const std::filesystem::path folder = std::filesystem::current_path();
  const auto saved = [&](std::vector<std::string> names) {
    // The names are copied into the check because the parameter is gone by the time the script
    // runs it; the rest is reached by reference and lives until the test ends.
    return [&, names] {
      std::vector<std::string> lines;
      for (const shell::SavedFile& file : program.Saved_Files().Files()) {
        EXPECT_EQ(file.folder, folder);
        lines.push_back(shell::Saved_Line(file));
      }
      std::vector<std::string> expected;
      for (const std::string& name : names)
        expected.push_back("vkcappgen: saved " + name + " in " + folder.string());
      // Comparing whole lists checks the order and the number of entries as well as the names.
      EXPECT_EQ(lines, expected);
    };
  };
  // Esc drops the first form, and "a/b" is refused because of the slash, so the record is empty
  // twice. Then come the coder file, the courier file and the coder file again: the repeat neither
  // adds a line nor moves the first one.
  rig.script.Key(k::Enter)
      .Type("Zip Zap")
      .Key(k::Esc)
      .Then(saved({}))
      .Key(k::Enter)
      .Type("a/b")
      .Key(k::F(10))
      .Key(k::Typed('O'))  // the file error box
      .Key(k::Esc)
      .Then(saved({}))
      .Key(k::Enter)
      .Type("Zip Zap")
      .Key(k::F(10))
      .Then(saved({"ZipZ-cod.vkc"}))
      .Keys({k::Down, k::Enter})
      .Type("Zip Zap")
      .Key(k::F(10))
      .Keys({k::Up, k::Enter})
      .Type("Zip Zap")
      .Key(k::F(10))  // the same file again
      .Then(saved({"ZipZ-cod.vkc", "ZipZ-cou.vkc"}))
      .Key(k::Alt('x'));
  const auto code = Run();
  std::filesystem::current_path(before);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(rig.script.Finished());
  EXPECT_EQ(dir.Names(), (std::set<std::string>{"ZipZ-cod.vkc", "ZipZ-cou.vkc"}));
}

TEST_F(MainLoopTest, WithoutEgaOrVgaTheProgramEndsBeforeTheMenu) {
  // The adapter is set before Run, because the intro looks for it.
  m.video().Set_Adapter(pc::Adapter::Ega);
  rig.script
      .Then([&] { EXPECT_TRUE(test::Shows_Text(m, 1, 25, "   F1  HELP   ")); })  // an EGA will do
      .Key(k::Alt('x'));
  EXPECT_EQ(Run(), 0);

  // The second half needs a rig of its own, as the first machine has already been through a full
  // session.
  test::Rig bare;
  bare.machine.video().Set_Adapter(pc::Adapter::None);
  shell::Program refused{bare.machine};
  EXPECT_EQ(bare.Run([&] { refused.Run(); }), 0);
  // The script is empty and no key was waited for, so the program ended in the intro and did not
  // reach the menu.
  EXPECT_EQ(bare.script.Input_Waits(), 0);
  EXPECT_TRUE(test::Shows_Text(bare.machine, 14, 3, "■ Requires EGA/VGA Graphics!"_cp437));
}

TEST_F(MainLoopTest, BoxesOpenOverTheMenuAndTheFormAndLeaveThemAsTheyWere) {
  pc::Video::Page page{};
  int column = 0, row = 0;
  // Keeps the cursor as well as the page, since a box that restored the picture alone would leave
  // the cursor astray.
  const auto keep = [&] {
    page = m.video().Text_Page();
    column = m.video().Cursor_Col();
    row = m.video().Cursor_Row();
  };
  const auto as_kept = [&] {
    EXPECT_EQ(m.video().Text_Page(), page);
    EXPECT_EQ(m.video().Cursor_Col(), column);
    EXPECT_EQ(m.video().Cursor_Row(), row);
  };
  // The arguments are copied into the returned check, which runs after box_at has returned; the
  // titles are literals, so the views of them stay valid.
  const auto box_at = [&](int x, int y, std::string_view title, int title_x) {
    return [&, x, y, title, title_x] {
      EXPECT_EQ(test::Text_At(m, x, y, 5), "┌─[■]"_cp437);
      EXPECT_TRUE(Shows(m, title_x, y, title, 11, 1));
    };
  };
  rig.script.Key(k::Down)
      .Then(keep)
      .Key(k::F(1))
      .Then(box_at(17, 5, " VKC VaRKuLoN APP GENERATOR HELP ", 23))
      .Key(k::Esc)
      .Then(as_kept)
      .Key(k::Alt('a'))
      .Then(box_at(19, 6, " About VaRKuLoN-GEN ", 30))
      .Key(k::Enter)
      .Then([&] {
        as_kept();
        // The Enter that closed the box must not also pick the topic below it.
        EXPECT_EQ(Highlighted(), 2);
      })
      .Key(k::Enter)  // the courier form
      .Type("Zip")
      .Then(keep)
      .Key(k::F(1))
      .Then(box_at(16, 4, " VKC APP GENERATOR EDiTOR HELP ", 24))
      .Key(k::Esc)
      .Then(as_kept)
      .Type(" Zap")
      .Then([&] {
        // Typing goes on where it stopped before the help: " Zap" joins "Zip" only if the box gave
        // back the field and the cursor.
        EXPECT_TRUE(test::Shows_Text(m, forms::CourierForm.fields[0].column,
                                     forms::CourierForm.fields[0].row, "Zip Zap"));
      })
      .Key(k::Esc)
      .Key(k::Alt('x'));
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(rig.script.Finished());
}

TEST_F(MainLoopTest, AFailedSaveIsToldInAMessageBox) {
  rig.script.Key(k::Enter)
      .Type("a/b")
      .Key(k::F(10))
      .Then([&] {
        // The box's row is searched for and not assumed. Rows count from 1, so 0 means that no
        // title was found, and the assertion then stops before that row is read.
        int title_row = 0;
        for (int y = 1; y <= 25; ++y)
          if (test::Row_Text(m, y).find(" FILE ERROR ") != std::string::npos) title_row = y;
        ASSERT_NE(title_row, 0);
        EXPECT_NE(test::Row_Text(m, title_row).find("[■]"_cp437), std::string::npos);
      })
      .Key(k::Typed('O'))
      .Then([&] {
        // Closing the box returns to the form, not to the menu, so the input is still there to be
        // corrected.
        EXPECT_TRUE(Shows(m, 1, 25, "[ESC] QUiT TO MAiN  [F1] HELP  [F10] SAVE ", 11, 3));
      })
      .Key(k::Esc)
      .Key(k::Alt('x'));
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(rig.script.Finished());
}

TEST_F(MainLoopTest, MainMenuRecordHoldsTheSixKinds) {
  // The record can be filled and read without running the program, so this test needs no script.
  program.Setup_Main_Menu();
  const menu::MenuRecord& r = program.Main_Menu();
  EXPECT_EQ(r.TopicCount, 6);
  // Topics counts from 0, so this is the second topic on the menu.
  EXPECT_EQ(r.Topics[1], "COURiER  - Apply as a VaRKuLoN Courier");
  // Column 22 is where the pointer stands and row 18 is the first topic's, as the screen test
  // above finds them.
  EXPECT_EQ(r.Column, 22);
  EXPECT_EQ(r.Row, 18);
  EXPECT_EQ(r.KeyPrefix, 0);
  EXPECT_EQ(r.FrameStyle, 0);
  EXPECT_FALSE(r.EscLeaves);
}

}  // namespace
