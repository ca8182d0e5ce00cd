/*
 * Pins down the look of the text-mode pictures cell by cell: fixed texts, frames, colours, blank
 * areas and the slots under the form fields. A picture is a flat run of character and attribute
 * bytes for 80 by 25 cells, and small helpers turn columns and rows counted from 1 into those
 * bytes. Two tables list the pictures and the forms for the tests that sweep over them, so a new
 * one is covered there only after it is entered. The last test ties the compiled pictures to their
 * source texts through the codec.
 */
#include "images/screen_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "forms/field_places.h"
#include "picture_codec.h"
#include "text/cp437.h"

namespace {

using screen::ScreenImage;

// Real colours and attributes lie in 0 to 255, so -1 cannot be mistaken for one.
constexpr int Any = -1;  // a colour the table does not fix

// The name is more than a label for messages: Source_Of builds the file name of the picture's
// source from it. The image is referred to, not copied.
struct Named {
  const char* name;
  const ScreenImage& image;
};

// A picture missing from this table escapes the blink-bit and the round-trip tests.
const std::vector<Named>& All_Pictures() {
  static const std::vector<Named> all = {
      {"MainBackdrop", images::MainBackdrop},       {"ExitScreen", images::ExitScreen},
      {"NoVideoScreen", images::NoVideoScreen},     {"CoderBackdrop", images::CoderBackdrop},
      {"CourierBackdrop", images::CourierBackdrop}, {"MemberBackdrop", images::MemberBackdrop},
      {"DistroBackdrop", images::DistroBackdrop},   {"HqBoardBackdrop", images::HqBoardBackdrop},
  };
  return all;
}

// Cells run row by row, two bytes each, character first: cell (3,2) starts at ((2 - 1) * 80 + 2) *
// 2 = 164. Nothing checks the range here; x = 81 would quietly read the first cell of the next
// row.
std::uint8_t Char(const ScreenImage& image, int x, int y) {
  return image[static_cast<std::size_t>(((y - 1) * 80 + (x - 1)) * 2)];
}
// The attribute follows its character directly, at 165 for cell (3,2).
std::uint8_t Attr(const ScreenImage& image, int x, int y) {
  return image[static_cast<std::size_t>(((y - 1) * 80 + (x - 1)) * 2 + 1)];
}
// The low four bits: 0x7F gives 15, white.
int Fore(const ScreenImage& image, int x, int y) {
  return Attr(image, x, y) & 0x0F;
}
// The high four bits, blink bit included: 0x7F gives 7, and a set blink bit would show as 8 or
// more.
int Back(const ScreenImage& image, int x, int y) {
  return Attr(image, x, y) >> 4;
}
// Only code 32 counts. 255 looks the same on screen but is not blank here, and the colours play no
// part.
bool Blank(const ScreenImage& image, int x, int y) {
  return Char(image, x, y) == ' ';
}

// The bytes stay in code page 437, so a search must use its codes too. Index 0 is column 1.
std::string Row_Text(const ScreenImage& image, int y) {
  std::string row;
  for (int x = 1; x <= 80; ++x) row += static_cast<char>(Char(image, x, y));
  return row;
}

// Every cell of the rectangle is a blank (code 32); attr >= 0 also fixes its attribute.
testing::AssertionResult All_Blank(const ScreenImage& image, int x1, int y1, int x2, int y2,
                                   int attr = Any) {
  // Goes row by row and reports the first cell that fails, with its character and attribute as
  // numbers.
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (!Blank(image, x, y) || (attr != Any && Attr(image, x, y) != attr))
        return testing::AssertionFailure()
               << "cell (" << x << "," << y << ") holds " << int(Char(image, x, y)) << " in "
               << int(Attr(image, x, y));
  return testing::AssertionSuccess();
}

bool One_Of(std::uint8_t value, std::initializer_list<int> allowed) {
  for (int a : allowed)
    if (value == a) return true;
  return false;
}

// Some gaps in the pictures hold 255 instead of 32. The two look alike, but a text typed with an
// ordinary space would not match there.
const std::string Nbsp = "\u00A0"_cp437;  // code 255

TEST(ScreenImages, FixedTextsStandInTheirPlacesAndColours) {
  // One text in one colour, running right from (x, y). fore may be Any, but back is compared for
  // every case.
  struct Case {
    const ScreenImage& image;
    int x, y;
    std::string text;
    int fore, back;
  };
  const ScreenImage& main = images::MainBackdrop;
  const ScreenImage& exit = images::ExitScreen;
  const ScreenImage& none = images::NoVideoScreen;
  const ScreenImage& coder = images::CoderBackdrop;
  // A case has a single foreground, so a word with a hot letter is split where the colour changes:
  // "VKC " in 7, "N" in 3 and "ews" in 7 stand side by side from column 24.
  const std::vector<Case> cases = {
      // The hot-key bar: marks, words with their hot letter, squares.
      {main, 2, 1, "·∙"_cp437, Any, 0},
      {main, 4, 1, "A", 3, 0},
      {main, 5, 1, "bout", 7, 0},
      {main, 16, 1, "■"_cp437, 11, 0},
      {main, 22, 1, "·∙"_cp437, Any, 0},
      {main, 24, 1, "VKC ", 7, 0},
      {main, 28, 1, "N", 3, 0},
      {main, 29, 1, "ews", 7, 0},
      {main, 39, 1, "■"_cp437, 11, 0},
      {main, 45, 1, "·∙"_cp437, Any, 0},
      {main, 47, 1, "Read ", 7, 0},
      {main, 52, 1, "R", 3, 0},
      {main, 53, 1, "ules", 7, 0},
      {main, 64, 1, "■"_cp437, 11, 0},
      {main, 70, 1, "·∙"_cp437, Any, 0},
      {main, 72, 1, "E", 7, 0},
      {main, 73, 1, "x", 3, 0},
      {main, 74, 1, "it", 7, 0},
      // The frame's corners and the title.
      {main, 1, 2, "█"_cp437, 15, 0},
      {main, 80, 2, "█"_cp437, 15, 0},
      {main, 1, 3, "█"_cp437, 15, 0},
      {main, 80, 3, "█"_cp437, 15, 0},
      {main, 4, 3, "THE VaRKuLoN KoLLeXiUM APPLiCATiON GENERATOR", Any, 0},
      // The exit screen.
      {exit, 22, 2, "VaRKuLoN KoLLeXiUM", Any, 0},
      {exit, 12, 12, "Upload your Application through the matrix at", Any, 0},
      // The screen for a missing adapter.
      {none, 1, 1, "┌──"_cp437, 4, 0},
      {none, 1, 2, "│"_cp437, 4, 0},
      {none, 1, 3, "│"_cp437, 4, 0},
      {none, 1, 4, "│"_cp437, 4, 0},
      {none, 1, 5, "└────"_cp437, 4, 0},
      {none, 14, 2, "FATAL" + Nbsp + "SYSTEM" + Nbsp + "ERROR", Any, 0},
      {none, 14, 4, "■"_cp437, 12, 0},
      // The forms' shared head (the same bytes in all five, tested below).
      {coder, 11, 5, "APPLiCATi", 8, 0},
      {coder, 20, 5, "O", 3, 0},
      {coder, 21, 5, "N", 11, 0},
      {coder, 59, 5, "GENERAT", 8, 0},
      {coder, 66, 5, "O", 3, 0},
      {coder, 67, 5, "R", 11, 0},
      {coder, 17, 6, "··T·H·E··V·a·R·K·u·L·o·N··K·o·L·L·e·X·i·U·M··"_cp437, Any, 0},
      {images::DistroBackdrop, 22, 14, "··B·O·A·R·D··I·N·F·O·R·M·A·T·I·O·N··"_cp437, Any, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << "," << c.y << ") " << c.text);
    // size() counts bytes. That equals the number of cells because _cp437 has turned each
    // character into one byte; a plain UTF-8 literal with line-drawing characters would run too
    // far.
    for (std::size_t i = 0; i < c.text.size(); ++i) {
      const int x = c.x + static_cast<int>(i);
      EXPECT_EQ(Char(c.image, x, c.y), static_cast<std::uint8_t>(c.text[i])) << "column " << x;
      if (c.fore != Any) {
        EXPECT_EQ(Fore(c.image, x, c.y), c.fore) << "column " << x;
      }
      EXPECT_EQ(Back(c.image, x, c.y), c.back) << "column " << x;
    }
  }
}

TEST(ScreenImages, MainBackdropFramesTheEmblemAndKeepsTheMenuAreaClear) {
  const ScreenImage& image = images::MainBackdrop;
  // Top edge: upper half blocks in white with a few gaps.
  int gaps = 0;
  // Columns 1 and 80 belong to the frame's corners, which the fixed texts cover. Of the 78 cells
  // between them, 1 to 9 may be blank.
  for (int x = 2; x <= 79; ++x) {
    if (Blank(image, x, 2)) {
      ++gaps;
    } else {
      EXPECT_EQ(Char(image, x, 2), 223) << x;
      EXPECT_EQ(Attr(image, x, 2), 0x0F) << x;
    }
  }
  EXPECT_GT(gaps, 0);
  EXPECT_LT(gaps, 10);

  // Title, version and credits share one colour pattern.
  std::set<int> title_colours;
  // Collected in a set, so neither order nor frequency matters, but each of the four colours must
  // occur and no other may.
  for (int x = 4; x <= 79; ++x)
    if (!Blank(image, x, 3)) title_colours.insert(Fore(image, x, 3));
  EXPECT_EQ(title_colours, (std::set<int>{3, 8, 11, 15}));
  EXPECT_NE(Row_Text(image, 3).find("\xE0"), std::string::npos);  // the version, ending in alpha

  // Sides of shades and half blocks, partly white on light grey.
  int white_on_grey = 0;
  for (int y = 4; y <= 17; ++y) {
    for (int x : {1, 80}) {
      // Blank, the three shades, the full block and the lower and upper half blocks of code page
      // 437.
      EXPECT_TRUE(One_Of(Char(image, x, y), {32, 176, 177, 178, 219, 220, 223})) << x << "," << y;
      // Adds 1 for background 7 with foreground 15. Only the presence of such cells is asked for
      // below, not their number.
      white_on_grey += Attr(image, x, y) == 0x7F;
    }
    // Nothing but the emblem and the signature between the sides.
    EXPECT_TRUE(All_Blank(image, 2, y, 6, y));
    EXPECT_TRUE(All_Blank(image, 75, y, 79, y));
  }
  EXPECT_GT(white_on_grey, 0);

  // The emblem: block graphics in its five colours.
  for (int y = 5; y <= 16; ++y) {
    for (int x = 7; x <= 72; ++x) {
      // Cells 71 and 72 of row 16 lie inside the rectangle but belong to the signature. It has its
      // own check after the loop and need not keep to block graphics.
      if (y == 16 && x >= 71) continue;  // the signature
      SCOPED_TRACE(testing::Message() << "emblem cell (" << x << "," << y << ")");
      EXPECT_TRUE(One_Of(Char(image, x, y), {32, 176, 177, 178, 219, 220, 221, 222, 223, 254}));
      if (!Blank(image, x, y)) {
        EXPECT_TRUE(One_Of(Fore(image, x, y), {3, 7, 8, 11, 15}));
        EXPECT_TRUE(One_Of(Back(image, x, y), {0, 3, 7}));
      }
    }
  }
  for (int x = 71; x <= 74; ++x) EXPECT_FALSE(Blank(image, x, 16)) << "signature " << x;
  // Rows 10 and 11, where the emblem's face is grey over cyan: the cyan stays behind, and the
  // edges show the grey or the shadow. Cyan or light cyan in front would stand out of the band as
  // a notch or a sliver.
  for (int y : {10, 11}) {
    for (int x = 7; x <= 72; ++x) {
      if (!Blank(image, x, y)) {
        EXPECT_FALSE(One_Of(Fore(image, x, y), {3, 11})) << "emblem cell (" << x << "," << y << ")";
      }
    }
  }

  // Posts in dark grey at columns 18 and 64; the menu area between them blank, white on black.
  for (int y : {18, 19, 20, 21, 22, 24}) {
    // Row 23 is not in the list above, so the posts may be interrupted there.
    for (int x : {18, 64}) {
      EXPECT_TRUE(One_Of(Char(image, x, y), {176, 177, 178, 219, 220, 221, 222, 223}))
          << x << "," << y;
      EXPECT_EQ(Attr(image, x, y), 0x08) << x << "," << y;
    }
  }
  // Starts one row above the posts. Giving 0x0F fixes the colours of the blank cells too, which
  // would otherwise go unchecked.
  EXPECT_TRUE(All_Blank(image, 19, 17, 63, 24, 0x0F));
  EXPECT_TRUE(All_Blank(image, 1, 25, 80, 25, 0x0B));
}

TEST(ScreenImages, ExitScreenPanelHoldsHeadingVersionCreditsAndUploadLine) {
  const ScreenImage& image = images::ExitScreen;
  // Dotted edges, broken only where the two marks stand on them.
  for (int y = 1; y <= 13; ++y) {
    // The left mark covers column 10 on rows 2 to 5, and the right mark covers column 69 on rows 7
    // to 10, so each edge is left unchecked on those rows.
    if (y < 2 || y > 5) {
      EXPECT_TRUE(One_Of(Char(image, 10, y), {'.', ':'})) << y;
    }
    if (y < 7 || y > 10) {
      EXPECT_TRUE(One_Of(Char(image, 69, y), {'.', ':'})) << y;
    }
  }
  // Each pair is the top left corner of a mark 6 columns wide and 4 rows high: (10,2) reaches to
  // (15,5), and (66,7) to (71,10).
  for (auto [x1, y1] : {std::pair{10, 2}, std::pair{66, 7}}) {
    bool rule = false;
    for (int y = y1; y < y1 + 4; ++y) {
      // Starts afresh on each row, while rule remembers a hit from any of the four: one row of the
      // mark must be an unbroken horizontal line of code 196.
      bool all_196 = true;
      for (int x = x1; x < x1 + 6; ++x) {
        all_196 = all_196 && Char(image, x, y) == 196;
        if (!Blank(image, x, y)) {
          EXPECT_TRUE(One_Of(Fore(image, x, y), {9, 11})) << x << "," << y;
        }
      }
      rule = rule || all_196;
    }
    EXPECT_TRUE(rule) << "mark at column " << x1;
  }
  for (int y : {3, 9}) {
    // substr counts from 0, so this takes columns 16 to 65, the inside of the panel. Of these 50
    // cells more than 40 must be underscores.
    const std::string row = Row_Text(image, y).substr(15, 50);
    EXPECT_GT(std::count(row.begin(), row.end(), '_'), 40) << y;
    EXPECT_NE(row.find(' '), std::string::npos) << y;  // small gaps
  }

  // Short name and version from column 31; the version ends in alpha.
  EXPECT_FALSE(Blank(image, 31, 4));
  // Cut after column 68, so the dotted edge at column 69 is not taken for the last character of
  // the version.
  const std::string row4 = Row_Text(image, 4).substr(0, 68);
  EXPECT_EQ(static_cast<std::uint8_t>(row4[row4.find_last_not_of(' ')]), 224);

  // Matched byte by byte, so it matters which gap is 255 and which is 32; the next heading has one
  // of each.
  EXPECT_NE(Row_Text(image, 6).find("CODED" + Nbsp + "BY:"), std::string::npos);
  EXPECT_NE(Row_Text(image, 7).find("ALL" + Nbsp + "ANSi BY:"), std::string::npos);
  EXPECT_NE(Row_Text(image, 8).find("LAYOUT BY:"), std::string::npos);
  EXPECT_NE(Row_Text(image, 12).find("555"), std::string::npos);  // a telephone number

  // Texts inside the panel in its colours.
  for (int y = 1; y <= 13; ++y) {
    for (int x = 16; x <= 65; ++x) {
      if (!Blank(image, x, y)) {
        EXPECT_TRUE(One_Of(Fore(image, x, y), {3, 7, 8, 11, 15})) << x << "," << y;
      }
    }
  }
  // The panel ends with row 13; what lies below must be blank, in any colour.
  EXPECT_TRUE(All_Blank(image, 1, 14, 80, 25));
}

TEST(ScreenImages, NoVideoScreenLeavesTheMessageRowsFree) {
  const ScreenImage& image = images::NoVideoScreen;
  for (int y = 1; y <= 5; ++y) {
    for (int x = 1; x <= 36; ++x) {
      // Left out here are blanks, the heading on row 2 and the square at (14,4). The heading's
      // colours are checked further down, the square among the fixed texts.
      if (Blank(image, x, y) || (y == 2 && x >= 14) || (y == 4 && x == 14)) continue;
      // Only light red cells in columns 3 to 10 are let through; any other cell there must still
      // have the red of the frame.
      if (x >= 3 && x <= 10 && Fore(image, x, y) == 12) continue;  // the emblem
      EXPECT_EQ(Fore(image, x, y), 4) << x << "," << y;            // the frame, the dead screen
      if (y == 1 || y == 5) {
        // The horizontal line, the centred dot and the two left corners of code page 437.
        EXPECT_TRUE(One_Of(Char(image, x, y), {196, 250, 218, 192}));
      }
    }
    EXPECT_TRUE(All_Blank(image, 37, y, 80, y));
  }
  // The loop above merely tolerates emblem cells and would pass with none, so they are counted
  // separately.
  int emblem = 0;
  for (int y = 1; y <= 5; ++y)
    for (int x = 3; x <= 10; ++x) emblem += Fore(image, x, y) == 12;
  EXPECT_GT(emblem, 10);
  // Columns 14 to 31 are the 18 characters of FATAL SYSTEM ERROR. Its gaps are 255 and must have
  // one of these colours as well.
  for (int x = 14; x <= 31; ++x) EXPECT_TRUE(One_Of(Fore(image, x, 2), {7, 8, 15})) << x;
  EXPECT_TRUE(All_Blank(image, 14, 3, 80, 3));
  // Starts one column further right than on row 3, because the square stands at column 14.
  EXPECT_TRUE(All_Blank(image, 15, 4, 80, 4));
  EXPECT_TRUE(All_Blank(image, 1, 6, 80, 25));
}

// Pairs a backdrop with the places of its input fields. places is only a view, so the array behind
// it must outlive the table.
struct Form {
  const char* name;
  const ScreenImage& image;
  std::span<const forms::FieldPlace> places;
};

// HQ BOARD has its own entry although its picture equals that of DISTRO, so that its field places
// are compared with the slots too.
const std::vector<Form>& All_Forms() {
  static const std::vector<Form> all = {
      {"CODER", images::CoderBackdrop, forms::CoderPlaces},
      {"COURIER", images::CourierBackdrop, forms::CourierPlaces},
      {"MEMBER", images::MemberBackdrop, forms::MemberPlaces},
      {"DISTRO", images::DistroBackdrop, forms::DistroPlaces},
      {"HQ BOARD", images::HqBoardBackdrop, forms::HqBoardPlaces},
  };
  return all;
}

TEST(ScreenImages, FormBackdropsShareTheirHeadAndLeaveTheBottomRowsFree) {
  const ScreenImage& first_image = images::CoderBackdrop;
  for (const Form& form : All_Forms()) {
    SCOPED_TRACE(form.name);
    // Seven rows of 80 cells with 2 bytes each are 7 * 160 = 1120 bytes, colours included. Because
    // of this check, the tests of the head below need to look at the coder's picture only.
    EXPECT_TRUE(std::equal(first_image.begin(), first_image.begin() + 7 * 160, form.image.begin()));
    EXPECT_TRUE(All_Blank(form.image, 1, 23, 80, 25));
  }
  // Outlined letters over columns 20 to 58; on rows 3 and 4 colons beside them.
  for (int y = 1; y <= 5; ++y) {
    // Both start outside the screen on the far side, so the first letter cell found replaces them.
    int first = 81, last = 0;
    for (int x = 1; x <= 80; ++x) {
      // Colons are left for the second pass, which needs the extent of the letters to judge them.
      if (Blank(first_image, x, y) || Char(first_image, x, y) == ':') continue;
      // The left word ends at column 21 and the right one begins at 59, so 22 to 58 remain for the
      // letters on this row.
      if (y == 5 && (x < 22 || x > 58)) continue;  // the two words beside the letters
      SCOPED_TRACE(testing::Message() << "letter cell (" << x << "," << y << ")");
      EXPECT_TRUE(One_Of(Char(first_image, x, y), {'_', '/', '\\', '>'}));
      EXPECT_TRUE(One_Of(Fore(first_image, x, y), {3, 8, 11, 15}));
      first = std::min(first, x);
      last = std::max(last, x);
    }
    EXPECT_GE(first, 20);
    EXPECT_LE(last, 58);
    for (int x = 1; x <= 80; ++x) {
      const bool colon = Char(first_image, x, y) == ':';
      if (y == 3 || y == 4) {
        // An equality, so it works both ways: a colon outside the letters is required, one between
        // them is forbidden. A margin of one cell stays free on each side: with first = 20,
        // columns 1 to 18 are colons and 19 is not.
        EXPECT_EQ(colon, x < first - 1 || x > last + 1) << "colon fill " << x << "," << y;
        if (colon) {
          EXPECT_TRUE(One_Of(Fore(first_image, x, y), {3, 8, 11})) << x << "," << y;
        }
      } else {
        EXPECT_FALSE(colon) << x << "," << y;
      }
    }
  }
  // Letter-spaced names: cyan dots between letters in dark grey, light grey and white.
  for (auto [image, x1, y] :
       {std::tuple{&first_image, 17, 6}, std::tuple{&images::DistroBackdrop, 22, 14}}) {
    // Ends at the first code 32. The gaps inside a name are dots, code 250, so the walk covers the
    // whole name. The tuples hold pointers, which avoids copying whole images.
    for (int x = x1; !Blank(*image, x, y); ++x) {
      if (Char(*image, x, y) == 250)
        EXPECT_EQ(Fore(*image, x, y), 3) << x;
      else
        EXPECT_TRUE(One_Of(Fore(*image, x, y), {7, 8, 15})) << x;
    }
  }
  EXPECT_TRUE(All_Blank(first_image, 1, 7, 80, 7));
}

TEST(ScreenImages, FormLabelsLightTheFirstLetterOfEachWord) {
  // Uses a pointer where Case has a reference: a reference member would take away assignment,
  // which inserting into the vector below requires.
  struct Label {
    const ScreenImage* image;
    int x, y;
    std::string text;
  };
  const ScreenImage* coder = &images::CoderBackdrop;
  const ScreenImage* courier = &images::CourierBackdrop;
  const ScreenImage* member = &images::MemberBackdrop;
  // HqBoardBackdrop is not listed among the labels, as another test demands that it equals this
  // picture.
  const ScreenImage* distro = &images::DistroBackdrop;
  std::vector<Label> labels;
  const char* personal[] = {"Handle", "Affiliations", "City, ST.", "Real Name", "Voice Number"};
  const char* modems[] = {"# of Modems/Speeds", "Age/Years Modeming", "Avg Time/Week Modeming",
                          "Call Out Every X days", "Avg Megs/Week Moved"};
  // The texts are compared with the pictures byte by byte, so their spelling, "Basiclly" included,
  // cannot be tidied here alone.
  const char* coding[] = {"Years Coding", "Exp. Programming", "Years Using PPL", "Hours/Day Coding",
                          "Basiclly I Code"};
  // These labels all end at column 55, so the start follows from the length: 12 characters begin
  // at 44, 16 at 40 and 15 at 41. A changed text needs its column changed with it.
  const int coding_x[] = {44, 40, 41, 40, 41};
  // Entry i of each list stands on row 8 + i, so the lists must keep five entries each. The
  // personal labels begin at column 1, on the distro form at column 22.
  for (int i = 0; i < 5; ++i) {
    for (const ScreenImage* image : {coder, courier, member})
      labels.push_back({image, 1, 8 + i, personal[i]});
    labels.push_back({distro, 22, 8 + i, personal[i]});
    labels.push_back({coder, coding_x[i], 8 + i, coding[i]});
    labels.push_back({courier, 40, 8 + i, modems[i]});
    labels.push_back({member, 40, 8 + i, modems[i]});
  }
  const std::vector<Label> rest = {
      {coder, 1, 15, "List Your 3 Best Programming Languages :"},
      {coder, 1, 18, "Last Time You Coded a PPE :"},
      {coder, 1, 21, "Have You Ever Released a PPE :"},
      {courier, 1, 15, "List 3 Well Known User Refs :"},
      {courier, 1, 18, "List the 3 Best Boards You're On :"},
      {courier, 1, 21, "List Your 3 Newest Warez" + Nbsp + ":"},
      {member, 1, 14, "List 3 Well Known User Refs :"},
      {member, 1, 17, "List the 3 Best Boards You're On :"},
      {member, 1, 20, "What Can You Do For VKC" + Nbsp + "?"},
      {distro, 2, 16, "Name/Nodes/NUP"},
      {distro, 4, 17, "Affiliations"},
      {distro, 2, 18, "Node Number[s]"},
      {distro, 1, 19, "Software/Yrs Up"},
      {distro, 8, 20, "HD" + Nbsp + "Space"},
      {distro, 32, 20, "Total Users"},
      {distro, 56, 20, "Avg Calls/Day"},
      {distro, 5, 21, "Tape Backup"},
      {distro, 32, 21, "Local Users"},
      {distro, 57, 21, "Avg Ul's/Day"},
  };
  labels.insert(labels.end(), rest.begin(), rest.end());

  for (const Label& label : labels) {
    SCOPED_TRACE(testing::Message() << "(" << label.x << "," << label.y << ") " << label.text);
    bool word_start = true;
    for (std::size_t i = 0; i < label.text.size(); ++i) {
      const int x = label.x + static_cast<int>(i);
      // Unsigned, because isalnum must not be given the negative value that code 255 has in a
      // signed char.
      const auto ch = static_cast<std::uint8_t>(label.text[i]);
      EXPECT_EQ(Char(*label.image, x, label.y), ch) << "column " << x;
      const bool letter = std::isalnum(ch);
      // A word start lights up only if it is a letter or digit. In "# of Modems/Speeds" the 'o'
      // and the 'M' are white; the '#' is no letter, and the 'S' follows a slash, which starts no
      // word.
      EXPECT_EQ(Attr(*label.image, x, label.y), word_start && letter ? 0x0F : 0x07)
          << "column " << x;
      // Both kinds of gap begin a new word, so the 'S' of "HD Space" is lit although a 255 stands
      // before it.
      word_start = ch == ' ' || ch == 255;
    }
  }
}

TEST(ScreenImages, FormSlotsLieExactlyUnderTheFields) {
  for (const Form& form : All_Forms()) {
    SCOPED_TRACE(form.name);
    int dots = 0;
    for (const forms::FieldPlace& field : form.places) {
      SCOPED_TRACE(testing::Message() << "field at (" << field.column << "," << field.row << ")");
      // The brackets stand just outside the field: column 20 and width 5 mean '[' at 19, dots from
      // 20 to 24 and ']' at 25.
      const int before = field.column - 1, after = field.column + field.width;
      EXPECT_EQ(Char(form.image, before, field.row), '[');
      EXPECT_EQ(Attr(form.image, before, field.row), 0x08);
      EXPECT_EQ(Char(form.image, after, field.row), ']');
      EXPECT_EQ(Attr(form.image, after, field.row), 0x08);
      for (int x = field.column; x < after; ++x) {
        EXPECT_EQ(Char(form.image, x, field.row), 250) << x;
        EXPECT_EQ(Attr(form.image, x, field.row), 0x0B) << x;
      }
      // Adds up to the number of dots the whole form should show, for the comparison at the end.
      dots += field.width;
    }
    // No slot without a field.
    int shown = 0;
    // Rows 1 to 7 are the head and 23 to 25 are blank, so slots can only lie between. The
    // attribute matters: the letter-spaced heading on row 14 of the distro form also uses 250, but
    // in cyan, and is not counted.
    for (int y = 8; y <= 22; ++y)
      for (int x = 1; x <= 80; ++x)
        shown += Char(form.image, x, y) == 250 && Attr(form.image, x, y) == 0x0B;
    EXPECT_EQ(shown, dots);
  }
}

TEST(ScreenImages, DistroAndHqBoardShowTheSamePicture) {
  EXPECT_EQ(images::DistroBackdrop, images::HqBoardBackdrop);
  // Shows that the comparison above can tell two different forms apart.
  EXPECT_NE(images::DistroBackdrop, images::MemberBackdrop);
}

TEST(ScreenImages, NoPictureSetsTheBlinkBit) {
  for (const Named& picture : All_Pictures()) {
    // Attributes sit at the odd positions, hence the start at 1 and the step of 2. Below 0x80 the
    // blink bit is clear, which limits backgrounds to 0 to 7. ASSERT ends the test at the first
    // bad byte instead of reporting up to 2000 for a picture.
    for (std::size_t i = 1; i < picture.image.size(); i += 2)
      ASSERT_LT(picture.image[i], 0x80) << picture.name << " byte " << i;
  }
}

// The sources in assets/pictures/ are what the program is built from.
std::filesystem::path Source_Of(const std::string& name) {
  // The three parent_path steps go from this file to tests/images, tests and the project root. The
  // path is the one the compiler was given, so the sources must still be there when the test runs,
  // and moving this file to another depth changes the number of steps.
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets" /
         "pictures" / (name + ".pic");
}

TEST(ScreenImages, SourcesRoundTripThroughBinToTheSameText) {
  for (const Named& picture : All_Pictures()) {
    if (std::string(picture.name) == "HqBoardBackdrop") continue;  // no source of its own
    SCOPED_TRACE(picture.name);
    // Binary mode keeps the line ends as they are, since the text is compared byte for byte at the
    // end.
    std::ifstream in(Source_Of(picture.name), std::ios::binary);
    ASSERT_TRUE(in) << Source_Of(picture.name);
    const std::string source(std::istreambuf_iterator<char>(in), {});

    pictures::ReadResult read = pictures::From_Source(source);
    // ASSERT, not EXPECT, because the page is dereferenced right after it.
    ASSERT_TRUE(read.page) << read.error;
    EXPECT_EQ(*read.page, picture.image);  // the build compiled this very source

    const std::string bin(reinterpret_cast<const char*>(read.page->data()), read.page->size());
    pictures::ReadResult back = pictures::From_Bin(bin);
    ASSERT_TRUE(back.page) << back.error;
    // Demands the exact text, not just the same page, so a source has to be kept in the form
    // To_Source writes. A hand edit that reads to the same page but is laid out differently fails
    // here.
    EXPECT_EQ(pictures::To_Source(*back.page), source);
  }
}

}  // namespace
