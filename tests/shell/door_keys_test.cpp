// A door's caller without Alt or F-keys: control characters stand for the commands where they
// act, and do nothing anywhere else, nor outside a door.
#include "shell/door_keys.h"

#include <gtest/gtest.h>

#include <optional>

#include "pc/pc_keys.h"
#include "shell/program.h"
#include "support/rig.h"
#include "support/screen_match.h"
#include "support/temp_dir.h"
#include "text/cp437.h"

namespace {

namespace k = pc::keys;
using test::Shows_Text;

// The fixture's members are built in the order written: rig comes before m, which refers into it,
// and dir before program, which is given its path.
struct DoorKeysTest : testing::Test {
  test::Rig rig;
  pc::Machine& m = rig.machine;
  test::TempDir dir;
  shell::Program program{m, {dir.Path(), dir.Path()}};
  pc::Video::Page kept{};

  void SetUp() override {
    dir.Write("VKCNEWS.NOT", "The news\r\n");
    dir.Write("VKCRULES.NOT", "The rules\r\n");
  }

  // Plays the whole queued script, so the keys and checks must be in rig.script before this call;
  // what is tested after it sees the screen and files the program left behind.
  std::optional<int> Run() {
    return rig.Run([&] { program.Run(); });
  }
  std::function<void()> Keep() {
    return [this] {
      // The speaker's edges are taken and dropped along with the copy, so Unchanged hears only
      // what sounds after this moment and not the intro's sweeps.
      kept = m.video().Text_Page();
      m.speaker().Take_Edges();
    };
  }
  // The screen as kept, and not a sound.
  std::function<void()> Unchanged(const char* what) {
    // This check empties the edges too. A second use in the same script therefore covers what
    // sounded since the first, while still comparing with the same kept page.
    return [this, what] {
      EXPECT_EQ(m.video().Text_Page(), kept) << what;
      EXPECT_TRUE(m.speaker().Take_Edges().empty()) << what;
    };
  }
  // One cell tells where the viewer's window stands: its corner is at 10,3 when opened, at 1,1
  // when zoomed, and at 11,3 after a move of one column.
  bool Frame_Corner_At(int x, int y) const { return test::Text_At(m, x, y, 1) == "┌"_cp437; }
};

TEST_F(DoorKeysTest, OnTheMenuCtrlLettersOpenTheBoxesAndTheViewerAndCtrlXEnds) {
  // Door mode has to be on before Run, since the intro already differs in a door.
  program.Set_Door({});
  // The bar goes to the second topic first. A page equal to the kept one then proves that the bar
  // came back to where it was, not to its starting place.
  rig.script.Key(k::Down)
      .Then(Keep())
      .Keys({k::Ctrl('d'), k::Ctrl('e'), k::Ctrl('w'), k::Ctrl('o'), k::Ctrl('p')})
      .Then(Unchanged("the form's and the viewer's keys on the menu"))
      .Key(k::Ctrl('a'))
      .Then([&] { EXPECT_TRUE(Shows_Text(m, 30, 6, " About VaRKuLoN-GEN ")); })
      .Key(k::Enter)
      .Key(k::Ctrl('f'))
      .Then([&] { EXPECT_TRUE(Shows_Text(m, 23, 5, " VKC VaRKuLoN APP GENERATOR HELP ")); })
      .Key(k::Esc)
      .Key(k::Ctrl('n'))
      .Then([&] {
        EXPECT_TRUE(Shows_Text(m, 11, 4, "The news"));
        EXPECT_TRUE(Frame_Corner_At(10, 3));
      })
      .Key(k::Ctrl('o'))
      .Then([&] { EXPECT_TRUE(Frame_Corner_At(1, 1)) << "zoomed"; })
      .Key(k::Ctrl('o'))
      .Key(k::Ctrl('p'))
      .Keys({k::Right, k::Enter})
      .Then([&] {
        // Ctrl-P and one Right carry the window a single column: the corner goes from 10 to 11 and
        // the text from 11 to 12, on the same row. The second Ctrl-O had already undone the zoom.
        EXPECT_TRUE(Frame_Corner_At(11, 3)) << "moved";
        EXPECT_TRUE(Shows_Text(m, 12, 4, "The news"));
      })
      .Keys({k::Ctrl('x'), k::Ctrl('a'), k::Ctrl('f')})  // nothing inside the viewer
      .Then([&] { EXPECT_TRUE(Frame_Corner_At(11, 3)); })
      .Key(k::Ctrl('w'))
      .Then(Unchanged("the viewer closed"))
      .Key(k::Ctrl('r'))
      .Then([&] { EXPECT_TRUE(Shows_Text(m, 34, 3, "VKCRULES.NOT")); })
      .Key(k::Ctrl('w'))
      .Then([&] { EXPECT_EQ(m.video().Text_Page(), kept); })
      .Key(k::Ctrl('x'));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(program.Pick(), 1) << "the menu chose nothing";
  EXPECT_TRUE(Shows_Text(m, 1, 15, std::string(80, ' ')));
  // Cursor_Row counts from 0 and Shows_Text from 1, so 14 is the blank row 15 checked just above.
  EXPECT_EQ(m.video().Cursor_Row(), 14) << "the exit picture, the cursor under it";
}

TEST_F(DoorKeysTest, InAFormCtrlLettersClearSaveAndHelpAndTheMenusKeysDoNothing) {
  program.Set_Door({});
  // "Zip" is typed before the page is kept so that a key which cleared or saved the form would
  // show as a difference.
  rig.script.Key(k::Enter)
      .Type("Zip")
      .Then(Keep())
      .Keys({k::Ctrl('x'), k::Ctrl('a'), k::Ctrl('n'), k::Ctrl('r'), k::Ctrl('o'), k::Ctrl('p')})
      .Then(Unchanged("the menu's and the viewer's keys in a form"))
      .Key(k::Ctrl('f'))
      .Then([&] { EXPECT_TRUE(Shows_Text(m, 24, 4, " VKC APP GENERATOR EDiTOR HELP ")); })
      .Key(k::Esc)
      .Key(k::Ctrl('d'))
      .Type("Zap")
      .Keys({k::Tab})
      .Type("coder")
      .Key(k::Ctrl('e'))
      .Then([&] { EXPECT_NE(test::Row_Text(m, 24).find("Y/N"), std::string::npos); })
      .Key(k::Typed('n'))
      .Key(k::Ctrl('w'))
      .Then([&] { EXPECT_TRUE(Shows_Text(m, 1, 25, "   F1  HELP   ")) << "the menu is back"; })
      .Key(k::Ctrl('x'));
  EXPECT_EQ(Run(), 0);
  // Twelve bytes are the first two fields with their line ends, 3 + 2 + 5 + 2. "Zap" without "Zip"
  // shows that Ctrl-D cleared the field, and "coder" shows that answering n to Ctrl-E erased
  // nothing.
  EXPECT_EQ(dir.Read("Zap-cod.vkc").substr(0, 12), "Zap\r\ncoder\r\n");
}

TEST_F(DoorKeysTest, OutsideADoorTheControlCharactersDoNothing) {
  rig.script.Then(Keep())
      .Keys({k::Ctrl('x'), k::Ctrl('a'), k::Ctrl('n'), k::Ctrl('r'), k::Ctrl('f')})
      .Then(Unchanged("the menu"))
      .Key(k::Enter)
      .Type("Zip")
      .Then(Keep())
      .Keys({k::Ctrl('w'), k::Ctrl('d'), k::Ctrl('e'), k::Ctrl('f')})
      .Then(Unchanged("a form"))
      .Key(k::Esc)
      .Key(k::Alt('x'));
  EXPECT_EQ(Run(), 0);
  // Just the two notes from SetUp are there, so Ctrl-W saved no form although a name had been
  // typed.
  EXPECT_EQ(dir.Names(), (std::set<std::string>{"VKCNEWS.NOT", "VKCRULES.NOT"}));
}

// The PC's page at the program's first wait: the intro's first screen.
struct FirstPage : pc::Host {
  test::ScriptHost script;
  std::optional<pc::Video::Page> page;
  void Wait(pc::Machine& machine, std::optional<pc::Duration> deadline, bool for_input) override {
    // The copy is made at the first wait, before the script can let time pass; by the end of the
    // run this page has long been overwritten.
    if (!page) page = machine.video().Text_Page();
    script.Wait(machine, deadline, for_input);
  }
};

TEST(DoorKeysLine, TheIntroOfADoorBeginsWithTheLineThatNamesTheKeys) {
  for (bool door : {true, false}) {
    FirstPage host;
    pc::Machine m(host);
    shell::Program program(m);
    if (door) program.Set_Door({});
    // The key that ends the program must fit the mode, as Ctrl-X does nothing outside a door.
    host.script.Key(door ? k::Ctrl('x') : k::Alt('x'));
    try {
      // No rig stands between the test and the program here, so its end arrives as an exception
      // and is caught by hand.
      program.Run();
    } catch (const pc::ProgramEnd&) {
    }
    ASSERT_TRUE(host.page);
    std::string top(80, ' ');
    if (door) top.replace(0, shell::Door_Keys_Line.size(), shell::Door_Keys_Line);
    // A cell is two bytes, character then attribute, so column 5 is read at byte 10 and colours
    // are not compared.
    for (int column = 0; column < 80; ++column)
      EXPECT_EQ((*host.page)[column * 2], static_cast<std::uint8_t>(top[column])) << column << door;
    // A longer line would stretch top past the row, and the loop above would still look at its
    // first 80 characters alone.
    EXPECT_LE(shell::Door_Keys_Line.size(), 80u);
  }
}

}  // namespace
