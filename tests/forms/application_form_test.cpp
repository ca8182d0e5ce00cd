// The five forms' records against the questionnaires they must ask: places, widths, masks,
// help texts, file naming.
#include "forms/application_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "images/screen_images.h"
#include "text/cp437.h"

namespace {

// One expected field. Rows are matched to the form's fields by position, and the field id is that
// position plus one, so inserting or moving a row renumbers every expectation after it.
struct Row {
  // Columns and rows count from 1, as on the screen, and the width is the number of characters the
  // field can show: column 4 with width 75 ends in column 78.
  int column, row, width;
  std::string help;  // empty: a prompt whose wording is ours, checked by its length
  // Read only when help is empty, so rows that give their wording leave it at 0.
  std::size_t open_length = 0;
};

// What one questionnaire asks for, kept apart from the form's own record so that the test compares
// two independent statements of it. Form and backdrop are references because their identity is
// checked, not only their content.
struct Expected {
  const char* name;
  const forms::ApplicationForm& form;
  forms::ApplicationKind kind;
  // Compared by address: a copy with the same bytes would fail. DISTRO and HQ BOARD both name
  // DistroBackdrop, so those two forms must share one image.
  const screen::ScreenImage& backdrop;
  // Prefix and suffix together fill the eight characters DOS allows before the dot: 4 plus "-cod"
  // makes 8, and so does 5 plus the shorter "-hq".
  std::size_t prefix_length;
  std::string suffix;
  std::vector<Row> rows;
};

// Copied into the entries of both DISTRO and HQ BOARD, so a change here changes what is expected
// of both forms.
const std::vector<Row> Board_Rows = {
    {36, 8, 21, "Enter you handle here..."},
    {36, 9, 21, "Enter YOUR current affiliations..."},
    {36, 10, 21, "What city, state do you live in... Province, Country, whatever."},
    {36, 11, 21, "Name which we contact you with at your home number?!"},
    {36, 12, 21, "Home number for us to get a hold of your ass..."},
    {18, 16, 62, "Enter the Name / # of Nodes / Nup of your board..."},
    {18, 17, 62, "Enter your boards affiliations..."},
    {18, 18, 62, "Enter every nodes number here..."},
    {18, 19, 62, "Your BBSs software and number of years its been up..."},
    {18, 20, 12, "Enter your boards total Hard drive space..."},
    {45, 20, 9, "Enter the total number of users on your board"},
    {71, 20, 9, "Enter your boards average calls per day [all nodes]..."},
    {18, 21, 12, "Enter the amount of tape backup you have, if any..."},
    {45, 21, 9, "Enter the amount of Local / LD users you have..."},
    {71, 21, 9, "Enter the amount of uploads per day [average] your board gets..."},
};

// Built at the first call, which comes from a running test, so Board_Rows is already constructed
// when it is copied. Texts are code page 437 bytes, hence escapes such as \xB3 and \x8A. The
// backslash inside "?\?!" keeps those three characters from being read as the trigraph for "|".
const std::vector<Expected>& All_Forms() {
  static const std::vector<Expected> all = {
      {"CODER",
       forms::CoderForm,
       forms::ApplicationKind::Coder,
       images::CoderBackdrop,
       4,
       "-cod.vkc",
       {
           {15, 8, 21, "Enter your handle right there pawd-na..."},
           {15, 9, 21, "Enter your current affiliations only!"},
           {15, 10, 21, "Dis be da citee ond state you hail from mon..."},
           {15, 11, 21, "We need your *REAL* name only for the purpose of contacting you voice."},
           {15, 12, 21, "Put you *REAL VOICE* number so we can contact you if you are accepted."},
           {58, 8, 21, "The number of years you have been coding... PPEs Included"},
           {58, 9, 21, "Type of experience coding... IE, highschool, college, job..."},
           {58, 10, 21, "The amount years you have been playing with the PPL Language."},
           {58, 11, 21, "How much time per day do you spend coding away ?!?!"},
           {58, 12, 21, "Type of projects you usually code. Offline, or whatever."},
           {4, 16, 75, "What 3 languages are you best programming languages"},
           {4, 19, 75, "When is the last time you coded, hacked, re-coded a PPE?"},
           {4, 22, 75, "Have you ever released publicly a PPE ?"},
       }},
      {"COURIER",
       forms::CourierForm,
       forms::ApplicationKind::Courier,
       images::CourierBackdrop,
       4,
       "-cou.vkc",
       {
           {15, 8, 21, "Enter your BBS-style handle here..."},
           {15, 9, 21, "Place all those \xB3<-R/\xC5|> afffiliations here... current only!"},
           {15, 10, 21, "", 57},
           {15, 11, 21, "Real name needed when we contact you... Better not be Wilbur or Herbert!"},
           {15, 12, 21, "Gimme da digits boy... So we can contact you."},
           {64, 8, 15, "Number of modems ya gots, & fastest speed you transfer at..."},
           {64, 9, 15, "How many years under your belt modeming..."},
           {64, 10, 15, "About how much time do you spend staring at GSZ Zmodem per day ?!"},
           {64, 11, 15, "Do you call out every day, or how often..."},
           {64, 12, 15, "Megs you move total per week [estimate]..."},
           {4, 16, 23, "Duh...."},
           {30, 16, 23, "Golly Gee Wiz George, what do I put here ?!"},
           {56, 16, 23, "Whats my mutha fuckin name..."},
           {4, 19, 23, "Well known, big, best boards you are on go here."},
           {30, 19, 23, "", 52},
           {56, 19, 23, "", 42},
           {4, 22, 23, "Your newest downloads... For reference only, this dont count."},
           {30, 22, 23, "Having trouble getting bitches ? Call 1-800-GET-GIRL"},
           {56, 22, 23, "Well, looks like its about time to press F10 eh ?!"},
       }},
      {"MEMBER",
       forms::MemberForm,
       forms::ApplicationKind::Member,
       images::MemberBackdrop,
       4,
       "-mem.vkc",
       {
           {15, 8, 21, "Enter thy handle here m`lord..."},
           {15, 9, 21, "Enter all your current affiliations..."},
           {15, 10, 21, "What land do you come from fair traveler ?\?!"},
           {15, 11, 21, "Name that we should contact you at your home number with."},
           {15, 12, 21, "Home number to contact you at..."},
           {64, 8, 15, "Number of modems ya gots, & fastest speed you transfer at..."},
           {64, 9, 15, "How long have you been modeming vato... You think Im playin es\x8A ?!"},
           {64, 10, 15, "About how much time do you spend staring at GSZ Zmodem per day ?!"},
           {64, 11, 15, "Do you call out every day, or how often..."},
           {64, 12, 15, "Megs you move total per week [estimate]..."},
           {4, 15, 23, "Howz about them user refs buddy... lemme have em..."},
           {30, 15, 23, "", 40},
           {56, 15, 23, "", 31},
           {4, 18, 23, "Ok now for the Major Elite 40+ node boards you are on."},
           {30, 18, 23, "Lets go, we dont got all day guy..."},
           {56, 18, 23, "What the fuck are you looking at me for, enter the last BBS!"},
           {4, 21, 75,
            "Enter whatever else you wanna say here... whatever you think will get you in."},
           {4, 22, 75, "Continued from above... Finish this then hit F10."},
       }},
      {"DISTRO", forms::DistroForm, forms::ApplicationKind::Distro, images::DistroBackdrop, 4,
       "-dis.vkc", Board_Rows},
      {"HQ BOARD", forms::HqBoardForm, forms::ApplicationKind::HqBoard, images::DistroBackdrop, 5,
       "-hq.vkc", Board_Rows},
  };
  return all;
}

// Walks the table form by form: first the record itself and its lookup by kind, then every field
// in order. Nearly all checks are EXPECT, so one run reports all differences of a form instead of
// the first.
TEST(ApplicationForms, FieldsStandWhereTheQuestionnairesAskAndSayWhatTheyAsk) {
  for (const Expected& e : All_Forms()) {
    // Puts the form's name into each failure message below, which would otherwise show only the
    // same line for all five forms.
    SCOPED_TRACE(e.name);
    EXPECT_EQ(e.form.kind, e.kind);
    EXPECT_EQ(&e.form.backdrop, &e.backdrop);
    EXPECT_EQ(e.form.prefix_length, e.prefix_length);
    EXPECT_EQ(e.form.suffix, e.suffix);
    // The lookup must hand back this very object, not an equal one, so the pointers are compared.
    EXPECT_EQ(forms::Form_For(e.kind), &e.form);
    // Has to be fatal: the loop indexes fields up to the number of rows, and a form with fewer
    // fields would be read past its end.
    ASSERT_EQ(e.form.fields.size(), e.rows.size());
    for (std::size_t i = 0; i < e.rows.size(); ++i) {
      const forms::FormField& f = e.form.fields[i];
      const Row& r = e.rows[i];
      SCOPED_TRACE("field " + std::to_string(i + 1));
      // Ids run from 1 without gaps in the order of the vector. Code that finds a field with
      // fields[id - 1] depends on this.
      EXPECT_EQ(f.id, static_cast<int>(i + 1));
      EXPECT_EQ(f.column, r.column);
      EXPECT_EQ(f.row, r.row);
      // The mask carries the width: one star for each character, and nothing else in it.
      EXPECT_EQ(f.mask, std::string(static_cast<std::size_t>(r.width), '*'));
      // Last column covered by the field, which may not pass the 80 columns of the screen. Column
      // 18 with width 62 gives 79, and column 71 with width 9 gives 79 too.
      EXPECT_LE(f.column + r.width - 1, 80);
      // Without a wording to compare, the length still pins the prompt, and the length decides
      // where a centred text begins.
      if (r.help.empty()) {
        EXPECT_EQ(f.help.size(), r.open_length);
        EXPECT_NE(f.help.front(), ' ');
      } else {
        EXPECT_EQ(f.help, r.help);
      }
    }
  }
  // PaySite is a kind of application without a questionnaire. The lookup answers null for it, so a
  // caller must test the pointer before using it.
  EXPECT_EQ(forms::Form_For(forms::ApplicationKind::PaySite), nullptr);
  // The one open prompt that ends in a blank.
  EXPECT_EQ(forms::MemberForm.fields[11].help.back(), ' ');
  // Index 12 is field 13, the prompt of 31 characters; index 11 above is field 12, the one of 40.
  EXPECT_NE(forms::MemberForm.fields[12].help.back(), ' ');
}

}  // namespace
