// A form as the applicant meets it: what it shows, walking its fields, F1, F10 writing the file,
// Esc writing nothing, and a failed save that keeps every answer.
#include "forms/form_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "forms/application_file.h"
#include "forms/drafts.h"
#include "forms/file_error.h"
#include "forms/file_name_cases.h"
#include "pc/pc_keys.h"
#include "support/rig.h"
#include "support/screen_match.h"
#include "support/temp_dir.h"
#include "text/cp437.h"

namespace {

namespace k = pc::keys;
using forms::ApplicationForm;
using test::Shows;

const ApplicationForm* const All_Forms[] = {&forms::CoderForm, &forms::CourierForm,
                                            &forms::MemberForm, &forms::DistroForm,
                                            &forms::HqBoardForm};

// The whole chain a form needs, on a simulated machine. The order of the members matters: screen,
// console, keys and editor are each built on earlier ones, and the runner comes last because it
// takes them all.
struct FormTest : testing::Test {
  test::Rig rig;
  pc::Machine& m = rig.machine;
  test::ScriptHost& script = rig.script;
  screen::TextScreen screen{m};
  screen::Console console{screen};
  screen::KeyReader keys{screen, m};
  fields::FieldEditor editor{screen, keys, m.heap()};
  test::TempDir dir;
  forms::FormRunner runner{screen, console, keys, editor, dir.Path()};

  // Two tables, since an open form works in table 2 while 1 is the one outside a form.
  void SetUp() override { editor.Create_Tables(2); }
  // Checkpoints are script steps too. If the form closed too early, the remaining ones never ran,
  // and without this check the test would pass in silence.
  void TearDown() override { EXPECT_TRUE(script.Finished()) << "script steps left over"; }

  void Run(const ApplicationForm& form) {
    // The fatal check leaves only this helper, so the calling test still goes on to its own
    // checks.
    ASSERT_FALSE(rig.Run([&] { runner.Run_Form(form); })) << "the program ended";
  }

  // The field drawn in the current field's colours; 0 if none or more than one.
  static int Current_Id(const pc::Machine& m, const ApplicationForm& form) {
    // Holds 0 for none yet, an id for exactly one, and -1 once a second field matches. It stays at
    // -1 from then on, because any value but 0 leads there.
    int found = 0;
    for (const forms::FormField& f : form.fields)
      if (test::Attr_At(m, f.column, f.row) == screen::Attribute(15, 1)) found = found ? -1 : f.id;
    return found < 0 ? 0 : found;
  }

  // A checkpoint: field `id` of the form is the current one and shows its help text.
  std::function<void()> At_Field(const ApplicationForm& form, int id) {
    // The form is captured by reference and used only when the script reaches this step, so it
    // must outlive the run. The id is copied.
    return [this, &form, id] {
      EXPECT_EQ(Current_Id(m, form), id);
      EXPECT_TRUE(Help_Shown(m, form.fields[id - 1])) << "help of field " << id;
    };
  }

  // The byte 0xFA is the small middle dot of code page 437, which fills the unused places of a
  // field.
  static std::string Pads(std::size_t n) { return std::string(n, '\xFA'); }

  // The field's help text, centred on row 24 in white on black.
  static testing::AssertionResult Help_Shown(const pc::Machine& m, const forms::FormField& f) {
    // The division drops the half: a text of 40 starts in column 20, one of 57 in column 11. The
    // cast comes before the subtraction, as an unsigned result would turn huge for a text longer
    // than the line.
    const int x = (80 - static_cast<int>(f.help.size())) / 2;
    return Shows(m, x, 24, f.help, 15, 0);
  }
};

TEST_F(FormTest, EveryFormShowsItsFieldsHelpAndStatusLineOverItsBackdrop) {
  for (const ApplicationForm* form : All_Forms) {
    // Steps are only queued here and run later, while Run_Form waits for input. The lambda may
    // refer to the loop's variables because Run follows in the same round.
    script
        .Then([&] {
          SCOPED_TRACE(form->suffix);
          EXPECT_EQ(editor.HotkeyContext(), 2);
          EXPECT_TRUE(Shows(m, 1, 25, "[ESC] QUiT TO MAiN  [F1] HELP  [F10] SAVE ", 11, 3));
          EXPECT_TRUE(Shows(m, 43, 25, "│"_cp437, 0, 3));
          EXPECT_TRUE(Shows(m, 44, 25, "    Press F1 to see Editing Keys     ", 11, 3));
          // One flag for each of the 80 by 25 cells, row after row. Row 8, column 15 is cell 7 *
          // 80 + 14 = 574.
          std::vector<bool> covered(80 * 25, false);
          for (const forms::FormField& f : form->fields) {
            const bool current = f.id == 1;
            EXPECT_TRUE(
                Shows(m, f.column, f.row, Pads(f.mask.size()), current ? 15 : 11, current ? 1 : 0))
                << "field " << f.id;
            for (std::size_t i = 0; i < f.mask.size(); ++i)
              covered[(f.row - 1) * 80 + f.column - 1 + i] = true;
          }
          EXPECT_TRUE(Help_Shown(m, form->fields[0]));
          // The video counts columns and rows from 0, the form from 1.
          EXPECT_EQ(m.video().Cursor_Col() + 1, form->fields[0].column);
          EXPECT_EQ(m.video().Cursor_Row() + 1, form->fields[0].row);
          // Everything else is the backdrop.
          for (int y = 1; y <= 23; ++y)
            for (int x = 1; x <= 80; ++x) {
              // Cells of fields were checked above. Rows 24 and 25 are left out of the loops
              // because the help text and the status line cover the backdrop there.
              if (covered[(y - 1) * 80 + x - 1]) continue;
              // A cell takes two bytes, the character and then its attribute, so row 2 starts at
              // byte 160.
              const std::size_t at = ((y - 1) * 80 + x - 1) * 2;
              ASSERT_EQ(m.video().Text_Page()[at], form->backdrop[at]) << x << "," << y;
              ASSERT_EQ(m.video().Text_Page()[at + 1], form->backdrop[at + 1]) << x << "," << y;
            }
        })
        .Key(k::Esc);
    Run(*form);
  }
  EXPECT_TRUE(dir.Names().empty());
}

TEST_F(FormTest, FieldsWalkInIdOrderAndWrapAroundAtBothEnds) {
  const ApplicationForm& form = forms::CourierForm;
  const auto at = [&](int id) { return At_Field(form, id); };
  // Up from field 1 wraps to 19, the last of this form, and Down returns to 1. Shift-Tab and Tab
  // do the same. Enter, Tab and Down each go one field on, from 1 to 4, and moving the mouse up
  // goes back one like Up.
  script.Key(k::Up)
      .Then(at(19))
      .Key(k::Down)
      .Then(at(1))
      .Key(k::Shift_Tab)
      .Then(at(19))
      .Key(k::Tab)
      .Then(at(1))
      .Keys({k::Enter, k::Tab, k::Down})
      .Then(at(4))
      .Key(k::Up)
      .Then(at(3))
      .Mouse_By(0, -1)
      .Then(at(2))
      .Key(k::Esc);
  Run(form);
}

// A notch of the wheel moves to the field before or after, as Up and Down do, and what is typed
// next goes into the field it reached.
TEST_F(FormTest, TheWheelWalksTheFieldsAsUpAndDownDo) {
  const ApplicationForm& form = forms::CoderForm;
  const auto at = [&](int id) { return At_Field(form, id); };
  // Negative notches go back, positive ones forward, one field for each notch: 1 to 13 by
  // wrapping, back to 1, three on to 4, two back to 2.
  script.Wheel(-1)
      .Then(at(13))
      .Wheel(1)
      .Then(at(1))
      .Wheel(3)
      .Then(at(4))
      .Type("four")
      .Wheel(-2)
      .Then(at(2))
      .Type("two")
      .Key(k::F(10));
  Run(form);
  // Answers are written in field order, not in the order typed. Field 1 stayed empty, so the name
  // would begin with "-" and gets "_" in front.
  std::string expected = "\r\ntwo\r\n\r\nfour\r\n";
  for (int id = 5; id <= 13; ++id) expected += "\r\n";
  EXPECT_EQ(dir.Read("_-cod.vkc"), expected);
}

// A name that cannot be a file name shows the error box and writes nothing; Esc then leaves.
TEST_F(FormTest, F10WritesTheAnswersUnderTheHandlesNameAndGivesTheMenuBack) {
  for (const test::FileNameCase& c : test::File_Name_Cases) {
    // A new folder for each case, so that Names shows only what this save wrote.
    test::TempDir here;
    forms::FormRunner saving{screen, console, keys, editor, here.Path()};
    // From the first field, two steps up wrap to the last field and then the one before it. This
    // places a text near the end without walking the whole form.
    script.Type(c.handle).Keys({k::Up, k::Up}).Type("2nd last").Key(k::F(10));
    if (!c.refused.empty()) {
      script
          .Then([&] {
            // The lines may stand in any row: the test fixes what the error box says, not where.
            for (const std::string& line : forms::File_Error_Lines(c.file, c.refused)) {
              bool found = false;
              for (int y = 1; y <= 25; ++y)
                found = found || test::Row_Text(m, y).find(line) != std::string::npos;
              EXPECT_TRUE(found) << c.file << ": " << line;
            }
          })
          .Keys({k::Enter, k::Esc});
    }
    ASSERT_FALSE(rig.Run([&] { saving.Run_Form(c.form); }));
    if (!c.refused.empty()) {
      EXPECT_TRUE(here.Names().empty()) << c.file;
      continue;
    }
    // A successful save switches back to table 1 by itself. Leaving with Esc does not, as the next
    // test shows.
    EXPECT_EQ(editor.HotkeyContext(), 1);
    // The handle is saved as typed, blanks included; only the file name is shortened. For 13
    // fields this makes the handle, ten empty lines for ids 2 to 11, the text in 12 and an empty
    // 13.
    std::string expected = c.handle + "\r\n";
    for (std::size_t id = 2; id <= c.form.fields.size() - 2; ++id) expected += "\r\n";
    expected += "2nd last\r\n\r\n";
    // The name on disk is UTF-8, while handle and content stay in code page 437: \xE0 becomes the
    // letter alpha in the name only.
    EXPECT_EQ(here.Names(), std::set<std::string>{text::Cp437_To_Utf8(c.file)}) << c.file;
    EXPECT_EQ(here.Read(text::Cp437_To_Utf8(c.file)), expected) << c.file;
  }
}

TEST_F(FormTest, EscWritesNothingAndTheNextOpeningStartsEmpty) {
  const ApplicationForm& form = forms::MemberForm;
  script.Type("Zip").Key(k::Tab).Type("crew").Key(k::Esc);
  Run(form);
  EXPECT_TRUE(dir.Names().empty());
  EXPECT_EQ(editor.HotkeyContext(), 2) << "the main loop takes the keyboard back itself";

  // The same runner opens the form again, so answers left over from the first opening would show
  // up here.
  script
      .Then([&] {
        for (const forms::FormField& f : form.fields)
          EXPECT_TRUE(Shows(m, f.column, f.row, Pads(f.mask.size()), f.id == 1 ? 15 : 11,
                            f.id == 1 ? 1 : 0));
      })
      .Key(k::F(10));
  Run(form);
  std::string empty_lines;
  // One empty line for each of the 18 fields: a form with nothing typed is still saved on F10.
  for (int i = 0; i < 18; ++i) empty_lines += "\r\n";
  EXPECT_EQ(dir.Read("_-mem.vkc"), empty_lines);
}

TEST_F(FormTest, F1OpensTheEditorHelpAndChangesNothingElse) {
  int shown = 0;
  // A counter stands in for the help screen, so any change on the screen after F1 would come from
  // the runner.
  runner.Set_Editor_Help([&] { ++shown; });
  script.Type("ab")
      .Key(k::Tab)
      .Type("cd")
      .Key(k::F(1))
      .Then([&] {
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(Current_Id(m, forms::CoderForm), 2);
        // The field is 21 wide, so two letters leave 19 dots, and the cursor waits in column 15 +
        // 2 = 17. The "e" typed afterwards must land right behind "cd".
        EXPECT_TRUE(Shows(m, 15, 9, "cd" + Pads(19), 15, 1));
        EXPECT_EQ(m.video().Cursor_Col() + 1, 17);
      })
      .Type("e")
      .Key(k::F(10));
  Run(forms::CoderForm);
  EXPECT_TRUE(m.speaker().Take_Edges().empty()) << "no error beep";
  // "ab" and "cde" with their line ends take 4 + 5 = 9 bytes.
  EXPECT_EQ(dir.Read("ab-cod.vkc").substr(0, 9), "ab\r\ncde\r\n");

  // Outside a form the hook lets F1 pass.
  editor.Activate_Table(1);
  screen::KeyCode key = screen::key::F1;
  std::uint8_t id = 3, refresh = 0;
  runner.Form_Key_Hook(key, id, refresh);
  EXPECT_EQ(key, screen::key::F1);
  EXPECT_EQ(shown, 1);
  editor.Activate_Table(2);
  runner.Form_Key_Hook(key, id, refresh);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(id, 3);
  EXPECT_EQ(refresh, 0);
}

TEST_F(FormTest, AFailedSaveShowsTheErrorAndKeepsEveryAnswerForAnotherTry) {
  const ApplicationForm& form = forms::CoderForm;
  // Filled by a script step just before F10, then compared after the box has closed.
  pc::Video::Page before{};
  const auto lines =
      forms::File_Error_Lines("a/b-cod.vkc", "A file name cannot hold the character \"/\".");
  // One Tab reaches field 2, two more reach field 4, so field 3 stays empty and field 4 is current
  // when the save fails.
  script.Type("a/b")
      .Key(k::Tab)
      .Type("crew")
      .Keys({k::Tab, k::Tab})
      .Type("Al")
      .Then([&] { before = m.video().Text_Page(); })
      .Key(k::F(10))
      .Then([&] {
        EXPECT_NE(test::Row_Text(m, 7).find(std::string(forms::File_Error_Title)),
                  std::string::npos);
        bool found = false;
        for (int y = 1; y <= 25; ++y)
          found = found || test::Row_Text(m, y).find(lines[1]) != std::string::npos;
        EXPECT_TRUE(found) << "the line naming the file";
        EXPECT_TRUE(dir.Names().empty());
      })
      .Key(k::Enter)
      .Then([&] {
        // The form as it was, now in the handle field.
        EXPECT_EQ(Current_Id(m, form), 1);
        EXPECT_TRUE(Shows(m, 15, 8, "a/b" + Pads(18), 15, 1));
        EXPECT_TRUE(Shows(m, 15, 9, "crew" + Pads(17), 11, 0));
        EXPECT_TRUE(Shows(m, 15, 11, "Al" + Pads(19), 11, 0));
        EXPECT_TRUE(Help_Shown(m, form.fields[0]));
        // Everything but the two fields whose colours changed is as before the box.
        for (int y = 1; y <= 23; ++y) {
          // Rows 8 and 11 hold fields 1 and 4. The runner moves from 4 to the handle after a
          // refused name, so their colours swap and these rows differ rightly.
          if (y == 8 || y == 11) continue;
          const std::size_t row = (y - 1) * 160;
          EXPECT_TRUE(std::equal(before.begin() + row, before.begin() + row + 160,
                                 m.video().Text_Page().begin() + row))
              << "row " << y;
        }
      })
      .Key(k::Alt('d'))
      .Type("ab")
      .Key(k::F(10));
  // Alt-D clears the handle field before "ab" is typed; the file name checked below would
  // otherwise still hold the refused text.
  Run(form);
  EXPECT_EQ(editor.HotkeyContext(), 1);
  EXPECT_EQ(dir.Names(), std::set<std::string>{"ab-cod.vkc"});
  // 14 bytes reach into field 4: 4 for "ab", 6 for "crew", 2 for the empty field and "Al".
  EXPECT_EQ(dir.Read("ab-cod.vkc").substr(0, 14), "ab\r\ncrew\r\n\r\nAl");
}

TEST_F(FormTest, AnUnwritableDirectoryIsShownAndTheSaveCanBeRepeated) {
  test::TempDir parent;
  // Not created yet, so the first save has nowhere to write.
  const std::filesystem::path missing = parent.Path() / "later";
  forms::FormRunner saving{screen, console, keys, editor, missing};
  script.Type("Zip")
      .Key(k::F(10))
      .Then([&] {
        EXPECT_NE(test::Row_Text(m, 7).find(std::string(forms::File_Error_Title)),
                  std::string::npos);
        EXPECT_TRUE(parent.Names().empty());
        // Made while the error box is still open. The second F10 then succeeds with the answers
        // kept from the first try.
        std::filesystem::create_directory(missing);
      })
      .Key(k::Esc)  // closes the box, not the form
      .Key(k::F(10));
  ASSERT_FALSE(rig.Run([&] { saving.Run_Form(forms::DistroForm); }));
  EXPECT_EQ(test::TempDir::Names_In(missing), std::set<std::string>{"Zip-dis.vkc"});
}

// A caller's call ends with the form open: the answers, the one being typed too, come back at
// the next opening of the same form, which says so, until F10 or Esc ends the draft.
TEST_F(FormTest, AFormTheProgramEndsInKeepsItsAnswersForTheNextOpeningUntilF10OrEsc) {
  test::TempDir drafts;
  runner.Set_Drafts(forms::Drafts(drafts.Path(), "record-17"));
  const ApplicationForm& form = forms::MemberForm;
  const forms::FormField& first = form.fields[0];
  const forms::FormField& second = form.fields[1];
  // Ends the program from inside a script step, while the form is open, so Run_Form never returns
  // in the usual way and rig.Run reports the exit code 0.
  const auto call_ends = [] { pc::End_Program(0); };
  const auto kept_and_told = [&] {
    EXPECT_TRUE(Shows(m, first.column, first.row, "Zip" + Pads(first.mask.size() - 3), 15, 1));
    EXPECT_TRUE(Shows(m, second.column, second.row, "crew" + Pads(second.mask.size() - 4), 11, 0));
    EXPECT_TRUE(Shows(m, 44, 25, forms::Draft_Back_Text, 15, 3));
  };
  const auto fresh = [&] {
    EXPECT_TRUE(Shows(m, first.column, first.row, Pads(first.mask.size()), 15, 1));
    EXPECT_TRUE(Shows(m, 44, 25, "    Press F1 to see Editing Keys     ", 11, 3));
  };
  // Both ways of closing a form have to end the draft, so the whole story runs once for each.
  for (const pc::KeyWord ending : {k::Esc, k::F(10)}) {
    // "crew" is still being typed in field 2 when the call ends, so the draft must include the
    // field not yet left.
    script.Type("Zip").Key(k::Tab).Type("crew").Then(call_ends);
    EXPECT_EQ(rig.Run([&] { runner.Run_Form(form); }), 0);
    EXPECT_EQ(drafts.Names().size(), 1u);
    // Another kind of form, and another caller, start empty and leave the draft alone.
    forms::FormRunner other{screen, console, keys, editor, dir.Path()};
    // Same drafts folder but another key, which is what keeps the two callers apart.
    other.Set_Drafts(forms::Drafts(drafts.Path(), "record-18"));
    script.Then(fresh).Key(k::Esc);
    ASSERT_FALSE(rig.Run([&] { other.Run_Form(form); }));
    script.Then(fresh).Key(k::Esc);
    Run(forms::CoderForm);
    EXPECT_EQ(drafts.Names().size(), 1u);

    script.Then(kept_and_told).Key(ending);
    Run(form);
    EXPECT_TRUE(drafts.Names().empty()) << "ended by " << int(ending.scan);
    // Opened once more to show that the draft is really gone and the status line is back to its
    // usual text.
    script.Then(fresh).Key(k::Esc);
    Run(form);
  }
  // Only the round ended by F10 wrote this file. The first two answers take 5 + 6 = 11 bytes.
  EXPECT_EQ(dir.Read("Zip-mem.vkc").substr(0, 11), "Zip\r\ncrew\r\n");
  // With nothing typed, nothing is kept.
  script.Then(call_ends);
  EXPECT_EQ(rig.Run([&] { runner.Run_Form(form); }), 0);
  EXPECT_TRUE(drafts.Names().empty());
}

}  // namespace
