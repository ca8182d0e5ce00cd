// The editing run: drawing, the help row, moving between fields, the ways a run ends, the key
// procedure and the insert state, on the sample table.
#include <functional>
#include <vector>

#include "fields/field_fixture.h"

namespace fields_test {
namespace {

using test::Shows;
using FieldRun = FieldFixture;

// The editor shows byte 0xFA, the middle dot of code page 437, in input positions not yet filled.
std::string Pads(int n) {
  return std::string(static_cast<std::size_t>(n), '\xFA');
}

TEST_F(FieldRun, OpeningDrawsEveryFieldAndTheFirstHelpText) {
  answers[0] = "ab";
  answers[3] = "x";
  Make_Sample();
  // These steps are only queued here; they are played while Edit_Fields runs, so the checkpoint
  // sees the screen with the run still open.
  script
      .Then([&] {
        // Two letters and seven dots fill the nine positions of the mask, in the current field's
        // colours; the other fields use 1 on 7.
        EXPECT_TRUE(Shows(m, 10, 4, "ab" + Pads(7), 15, 1));
        // The mask's literals are drawn from the start, and only its seven input positions get
        // dots.
        EXPECT_TRUE(Shows(m, 10, 6, "(\xFA\xFA\xFA) \xFA\xFA-\xFA\xFA", 1, 7));
        EXPECT_TRUE(Shows(m, 10, 8, Pads(1), 1, 7));
        EXPECT_TRUE(Shows(m, 10, 10, "x" + Pads(20), 1, 7));
        EXPECT_TRUE(Shows(m, 40, 10, Pads(5), 1, 7));
        EXPECT_TRUE(Backdrop_At(4, 19, 19));  // nothing beyond the mask
        // 21 characters from column 29 end in column 49, so the backdrop must be whole up to 28
        // and again from 50.
        EXPECT_TRUE(Shows(m, 29, 24, Help_1, 14, 4));
        EXPECT_TRUE(Backdrop_At(24, 1, 28));
        EXPECT_TRUE(Backdrop_At(24, 50, 80));
        // Row 23 belongs to the help of field 3, which must not appear before that field is
        // reached.
        EXPECT_TRUE(Backdrop_At(23));
        // The cursor opens behind the existing text: the field starts in column 10 and holds two
        // characters.
        EXPECT_EQ(Cursor_X(), 12);
        EXPECT_EQ(Cursor_Y(), 4);
        EXPECT_TRUE(Underline_Cursor());
      })
      .Key(k::Esc);
  editor.Edit_Fields(1);
  EXPECT_EQ(editor.Exit_Key(), 27);
  EXPECT_TRUE(Backdrop_At(24));  // help text taken away
  EXPECT_TRUE(Shows(m, 10, 4, "ab" + Pads(7), 15, 1));
  EXPECT_EQ(answers[0], "ab");
  EXPECT_TRUE(script.Finished());

  // Starts outside 1 to 5 fall back to field 1.
  for (std::uint8_t start : {0, 6}) {
    script.Then([&] { EXPECT_EQ(Current_Id(), 1) << "start " << int(start); }).Key(k::Esc);
    editor.Edit_Fields(start);
  }
}

TEST_F(FieldRun, AnswersAreStoredAsTypedWhenTheFieldIsLeftOrByF10) {
  Make_Sample();
  // The bound string stays empty while typing goes on; it is written only when Tab leaves the
  // field.
  script.Type("  Zip ")
      .Then([&] { EXPECT_EQ(answers[0], ""); })
      .Key(k::Tab)
      .Then([&] {
        EXPECT_EQ(answers[0], "  Zip ");  // blanks kept, no pad characters
        EXPECT_TRUE(Shows(m, 10, 4, "  Zip " + Pads(3), 1, 7));
        EXPECT_EQ(Current_Id(), 2);
        EXPECT_TRUE(Shows(m, 30, 24, Help_2, 14, 4));
        EXPECT_TRUE(Backdrop_At(24, 1, 29));
        EXPECT_TRUE(Backdrop_At(24, 50, 80));
        EXPECT_EQ(Cursor_X(), 11);  // first input position, after the "("
      })
      .Type("12")
      .Key(k::Esc);
  editor.Edit_Fields(1);
  EXPECT_EQ(answers[1], "") << "Esc leaves the latest typing out";

  // The set was shown already, so the next run edits on from the typed text.
  script.Then([&] { EXPECT_TRUE(Shows(m, 10, 6, "(12\xFA) \xFA\xFA-\xFA\xFA", 15, 1)); })
      .Key(k::F(10));
  // The set is not made again, so the 12 that Esc kept out of answers[1] is still in the editor
  // and F10 can now store it.
  editor.Edit_Fields(2);
  EXPECT_EQ(answers[1], "12");
  // 196 is 128 plus 68, the scan code of F10.
  EXPECT_EQ(editor.Exit_Key(), 196);
  EXPECT_TRUE(Shows(m, 10, 6, "(12\xFA) \xFA\xFA-\xFA\xFA", 15, 1));  // stays current
  EXPECT_TRUE(Backdrop_At(24));
}

TEST_F(FieldRun, NavigationKeysAndMouseFollowTheLinks) {
  using Step = std::function<void(test::ScriptHost&)>;
  // The helpers return steps instead of queueing keys at once, so the table can be written first
  // and each case played in its turn. The key is captured by value because the parameter is gone
  // when the step is called.
  const auto key = [](pc::KeyWord w) { return [w](test::ScriptHost& s) { s.Key(w); }; };
  const auto mouse = [](int dx, int dy) {
    return [=](test::ScriptHost& s) { s.Mouse_By(dx, dy); };
  };
  // The expected fields follow from the links in Make_Sample: field 1 has 5 behind it and 2 ahead,
  // so Up and Shift-Tab wrap to 5. Field 4 was added twice, and as 41 and 99 exceed the five
  // fields, its first links to 5 must survive. The left button is tried on field 5 because there
  // Down would end the run, while the link for Tab leads to 1.
  struct Case {
    const char* name;
    std::uint8_t start;
    Step step;
    int expected;
  } cases[] = {
      {"Down", 1, key(k::Down), 2},
      {"Up wraps", 1, key(k::Up), 5},
      {"Tab", 2, key(k::Tab), 3},
      {"Enter", 3, key(k::Enter), 4},
      {"Shift-Tab", 1, key(k::Shift_Tab), 5},
      {"Ctrl-Left", 3, key(k::Ctrl_Left), 2},
      {"Ctrl-Right", 3, key(k::Ctrl_Right), 4},
      {"Tab keeps a link given before one above the count", 4, key(k::Tab), 5},
      {"Down likewise", 4, key(k::Down), 5},
      {"Tab from the last wraps", 5, key(k::Tab), 1},
      {"mouse up", 3, mouse(0, -1), 2},
      {"mouse down", 3, mouse(0, 1), 4},
      {"mouse left", 2, mouse(-1, 0), 1},
      {"mouse right", 2, mouse(1, 0), 3},
      {"left button", 5, [](test::ScriptHost& s) { s.Click(pc::MouseButton::Left); }, 1},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so that no text or current field carries over from the one before.
    Make_Sample();
    c.step(script);
    script.Then([&] { EXPECT_EQ(Current_Id(), c.expected) << c.name; }).Key(k::Esc);
    editor.Edit_Fields(c.start);
    EXPECT_TRUE(script.Finished()) << c.name;
  }
}

TEST_F(FieldRun, ALinkOfZeroEndsTheRunAfterStoringTheField) {
  Make_Sample();
  script.Type("q").Key(k::Down);
  // Field 5 is the one whose link for Down is 0.
  editor.Edit_Fields(5);
  EXPECT_EQ(answers[4], "q");
  // 208 is 128 plus 80, the scan code of Down. Unlike an end by Esc, this one stores the q, and
  // the field keeps its current colours.
  EXPECT_EQ(editor.Exit_Key(), 208);
  EXPECT_TRUE(Shows(m, 40, 10, "q" + Pads(4), 15, 1));
  EXPECT_TRUE(Backdrop_At(24));
}

TEST_F(FieldRun, ALaterRunStartingElsewhereShowsOnlyItsStartFieldAsCurrent) {
  Make_Sample();
  // Two Downs lead from field 1 to 3, and F10 leaves 3 drawn as current.
  script.Keys({k::Down, k::Down, k::F(10)});
  editor.Edit_Fields(1);
  EXPECT_EQ(Current_Id(), 3);
  // Current_Id gives 0 when two fields have the current colours, so this also fails if field 3 was
  // not redrawn as an ordinary one.
  script.Then([&] { EXPECT_EQ(Current_Id(), 1); }).Key(k::Esc);
  editor.Edit_Fields(1);
}

TEST_F(FieldRun, GoingBackPutsTheCursorWhereTheFieldWasLeft) {
  Make_Sample();
  // After abc the cursor is in column 13, and Left takes it to 12. Coming back must restore 12,
  // not the start at 10 or the end of the text at 13.
  script.Type("abc")
      .Keys({k::Left, k::Tab, k::Shift_Tab})
      .Then([&] {
        EXPECT_EQ(Current_Id(), 1);
        EXPECT_EQ(Cursor_X(), 12);
        EXPECT_EQ(Cursor_Y(), 4);
      })
      .Key(k::Esc);
  editor.Edit_Fields(1);
}

// A typed character 196 has the same code as F10 and so ends and stores in the same way; Esc and
// the right button leave the answer as it was.
TEST_F(FieldRun, WaysOfEnding) {
  struct Case {
    const char* name;
    std::function<void(test::ScriptHost&)> step;
    screen::KeyCode exit_key;
    bool stored;
  } cases[] = {
      {"F10", [](auto& s) { s.Key(k::F(10)); }, 196, true},
      {"typed 196", [](auto& s) { s.Key(k::Typed(0xC4)); }, 196, true},
      {"Esc", [](auto& s) { s.Key(k::Esc); }, 27, false},
      {"right button", [](auto& s) { s.Click(pc::MouseButton::Right); }, 132, false},
  };
  for (const Case& c : cases) {
    // Cleared before the fields are bound, because a bound string's text is shown in its field and
    // would precede the next hi.
    answers = {};
    Make_Sample();
    script.Type("hi");
    c.step(script);
    editor.Edit_Fields(1);
    EXPECT_EQ(editor.Exit_Key(), c.exit_key) << c.name;
    EXPECT_EQ(answers[0], c.stored ? "hi" : "") << c.name;
    EXPECT_EQ(Beeps(), 0) << c.name;
    EXPECT_TRUE(script.Finished()) << c.name;
  }
}

TEST_F(FieldRun, KeysWithoutAnActionBeepOrAreIgnored) {
  Make_Sample();
  pc::Video::Page before{};
  struct Case {
    pc::KeyWord key;
    int beeps;
  } cases[] = {{k::PgDn, 1}, {k::F(1), 1}, {k::Alt('x'), 1}, {k::Ctrl('a'), 0}, {k::Ctrl('z'), 0}};
  // The first checkpoint takes the page to compare with once ab is on it, and its call of Beeps
  // discards earlier speaker edges so that each case counts only its own.
  script.Type("ab").Then([&] {
    before = m.video().Text_Page();
    Beeps();
  });
  for (const Case& c : cases)
    script.Key(c.key).Then([&] {
      EXPECT_EQ(Beeps(), c.beeps) << int(c.key.scan);
      // An unchanged page shows that the key typed nothing and moved nowhere, whether it beeped or
      // not.
      EXPECT_EQ(m.video().Text_Page(), before) << int(c.key.scan);
      EXPECT_EQ(Cursor_X(), 12);
    });
  script.Key(k::Esc);
  editor.Edit_Fields(1);
}

// A key procedure that answers control keys: it swaps keys, moves the run, and asks for each
// refresh; it records what the editor hands it.
struct FieldKeyProc : FieldFixture {
  // The field at the moment of each call, noted before the procedure changes it.
  std::vector<int> seen_fields;

  // The editor passes key, field and refresh by reference and acts on what the procedure leaves in
  // them. Refresh must arrive as 0 every time, so a request made for one key may not linger into
  // the next.
  void Install() {
    editor.Set_Field_Hook([this](screen::KeyCode& key, std::uint8_t& field, std::uint8_t& refresh) {
      seen_fields.push_back(field);
      EXPECT_EQ(refresh, 0);
      switch (key) {
        case '+':
          key = '\t';
          break;
        case screen::key::Down:
          key = screen::key::Up;
          break;
        // Setting the key to 0 leaves no key to act on after the move.
        case 7:  // Ctrl-G: go to field 3
          field = 3;
          key = 0;
          break;
        case 12:  // Ctrl-L: the last field
          field = 5;
          key = 0;
          break;
        case 15:  // Ctrl-O: a field the set does not have
          field = 9;
          break;
        case 17:  // Ctrl-Q
          // Field 0 ends the run, storing the field that was current; the key stays 17 and becomes
          // the exit key.
          field = 0;
          break;
        case 18:  // Ctrl-R
          answers[field - 1] = "R";
          // 1 reloads the current field from its bound string, dropping what was typed there.
          refresh = 1;
          break;
        case 1:  // Ctrl-A
          answers = {"A1", "A2", "A3", "A4", "A5"};
          // 2 reloads all fields and lets the run go on.
          refresh = 2;
          break;
        case 24:  // Ctrl-X
          answers = {"X1", "X2", "X3", "X4", "X5"};
          // 99 reloads all fields as 2 does, then ends the run.
          refresh = 99;
          break;
        case 19:  // Ctrl-S: as the key that stores and ends
          key = 196;
          break;
        default:
          break;
      }
    });
  }
};

TEST_F(FieldKeyProc, SwapsKeysMovesFieldsAndRefreshes) {
  Make_Sample();
  Install();
  // The plus arrives as a Tab, so it is not typed: the a is stored and the run moves to field 2.
  script.Type("a+")
      .Then([&] {
        EXPECT_EQ(Current_Id(), 2);
        EXPECT_EQ(answers[0], "a");
      })
      .Key(k::Down)
      .Then([&] { EXPECT_EQ(Current_Id(), 1) << "Down became Up"; })
      .Key(k::Ctrl('g'))
      .Then([&] {
        EXPECT_EQ(Current_Id(), 3);
        // The exit key can be read during the run and already holds the 0 that the procedure put
        // in.
        EXPECT_EQ(editor.Exit_Key(), 0);
        EXPECT_TRUE(Shows(m, 3, 23, Help_3, 14, 4));
      })
      .Key(k::Ctrl('o'))
      .Then([&] {
        // Field 9 is above the count of five, so the request is dropped and the run stays on 3
        // with its cursor and help.
        EXPECT_EQ(Current_Id(), 3);
        EXPECT_EQ(Cursor_X(), 10);
        EXPECT_EQ(Cursor_Y(), 8);
        EXPECT_TRUE(Shows(m, 3, 23, Help_3, 14, 4)) << "the help text stays";
      })
      .Type("z")
      .Key(k::Ctrl('r'))
      .Then([&] {
        EXPECT_TRUE(Shows(m, 10, 8, "R", 15, 1));  // the typed z is gone
        EXPECT_EQ(Cursor_X(), 10);
      })
      .Key(k::Ctrl('a'))
      .Then([&] {
        EXPECT_TRUE(Shows(m, 10, 4, "A1" + Pads(7), 1, 7));
        // Text from the bound string is taken as it stands: an A lands in a position marked #
        // without being refused.
        EXPECT_TRUE(Shows(m, 10, 6, "(A2\xFA) \xFA\xFA-\xFA\xFA", 1, 7));
        EXPECT_TRUE(Shows(m, 10, 8, "A", 15, 1));  // bound longer than its one position
        EXPECT_TRUE(Shows(m, 40, 10, "A5" + Pads(3), 1, 7));
        EXPECT_EQ(Cursor_X(), 10);
      })
      .Key(k::Ctrl('q'));
  editor.Edit_Fields(1);
  EXPECT_EQ(editor.Exit_Key(), 17);
  // The whole A3 survives, although the field has room to show only its A.
  EXPECT_EQ(answers[2], "A3") << "leaving through FieldId 0 stores the field";
  EXPECT_TRUE(Backdrop_At(23));
  // One entry for each of the nine keys, letters included. Ctrl-G is noted under 1 because the
  // call comes before the move; the keys after it are noted under 3.
  EXPECT_EQ(seen_fields, (std::vector<int>{1, 1, 2, 1, 3, 3, 3, 3, 3}));
}

// A number equal to the count is still a valid target, where 9 was refused: Ctrl-L is seen in
// field 1 and Ctrl-Q in field 5.
TEST_F(FieldKeyProc, MovesTheRunToTheLastField) {
  Make_Sample();
  Install();
  script.Key(k::Ctrl('l')).Then([&] { EXPECT_EQ(Current_Id(), 5); }).Key(k::Ctrl('q'));
  editor.Edit_Fields(1);
  EXPECT_EQ(seen_fields, (std::vector<int>{1, 5}));
}

TEST_F(FieldKeyProc, RefreshNinetyNineReloadsAndEnds) {
  Make_Sample();
  Install();
  script.Type("typed").Key(k::Ctrl('x'));
  // The reload wins over the typing: answers[0] ends as X1, not typed, and the exit key is Ctrl-X
  // itself, 24.
  editor.Edit_Fields(1);
  EXPECT_EQ(editor.Exit_Key(), 24);
  EXPECT_EQ(answers[0], "X1");
  EXPECT_TRUE(Shows(m, 10, 4, "X1" + Pads(7), 15, 1));
  EXPECT_TRUE(Shows(m, 40, 10, "X5" + Pads(3), 1, 7));
  EXPECT_TRUE(Backdrop_At(24));
}

TEST_F(FieldKeyProc, AKeyTurnedIntoTheEndKeyStoresAndEnds) {
  Make_Sample();
  Install();
  // Ctrl-S becomes 196 in the procedure, so the editor treats it as F10 and reports 196, not 19.
  script.Type("done").Key(k::Ctrl('s'));
  editor.Edit_Fields(1);
  EXPECT_EQ(editor.Exit_Key(), 196);
  EXPECT_EQ(answers[0], "done");
}

TEST_F(FieldRun, HelpTextsAreCentredOrShownFromColumnOne) {
  // The columns agree with (80 - length) / 2 rounded down but at least 1: 70 gives 5, 77 gives 1,
  // while 79 and 80 give 0 and are shown from column 1.
  struct Case {
    int length, column;
  } cases[] = {{70, 5}, {77, 1}, {79, 1}, {80, 1}};
  for (const Case& c : cases) {
    const std::string help(static_cast<std::size_t>(c.length), 'H');
    editor.Create_Fields(2);
    editor.Add_Field(1, 2, 2, 2, 2, 10, 4);
    editor.Add_Field(2, 1, 1, 1, 1, 10, 6);
    // Column 0 asks for centring. Field 2 gets no message, so tabbing to it must clear the row and
    // tabbing back must bring the text again.
    editor.Add_Message(1, 0, 24, help);
    editor.Bind_String(1, answers[0], "***");
    editor.Bind_String(2, answers[1], "***");
    script
        .Then([&] {
          EXPECT_TRUE(Shows(m, c.column, 24, help, 14, 4)) << c.length;
          // For a text from column 1 this range is 1 to 0, which is empty and passes; the one
          // after it is empty likewise for 80 characters.
          EXPECT_TRUE(Backdrop_At(24, 1, c.column - 1)) << c.length;
          EXPECT_TRUE(Backdrop_At(24, c.column + c.length, 80)) << c.length;
        })
        .Key(k::Tab)
        .Then([&] { EXPECT_TRUE(Backdrop_At(24)) << c.length; })
        .Key(k::Tab)
        .Then([&] { EXPECT_TRUE(Shows(m, c.column, 24, help, 14, 4)) << c.length; })
        .Key(k::Esc);
    editor.Edit_Fields(1);
    EXPECT_TRUE(Backdrop_At(24)) << c.length;
  }
}

TEST_F(FieldRun, InsertStateIsKeptPerTableAcrossRuns) {
  Make_Sample();
  script.Then([&] { EXPECT_TRUE(Underline_Cursor()); })
      .Key(k::Ins)
      .Then([&] { EXPECT_TRUE(Block_Cursor()); })
      .Key(k::Esc);
  editor.Edit_Fields(1);

  // The next form on the same table starts in overwrite mode.
  Make_Sample();
  script.Then([&] { EXPECT_TRUE(Block_Cursor()); })
      .Type("ab")
      .Keys({k::Home})
      .Type("X")
      .Key(k::F(10));
  editor.Edit_Fields(1);
  EXPECT_EQ(answers[0], "Xb");
  EXPECT_TRUE(Block_Cursor());

  // Another table has its own state.
  editor.Activate_Table(1);
  std::string other;
  editor.Create_Fields(1);
  // The only field links to itself in every direction; the run is opened just to see its cursor.
  editor.Add_Field(1, 1, 1, 1, 1, 10, 2);
  editor.Bind_String(1, other, "*****");
  // Table 1 still inserts, although table 2 was left in overwrite mode.
  script.Then([&] { EXPECT_TRUE(Underline_Cursor()); }).Key(k::Esc);
  editor.Edit_Fields(1);
}

}  // namespace
}  // namespace fields_test
