// Editing inside one field: the mask markers, the cursor keys, typing in insert and overwrite
// mode, Alt-D and Alt-E.
#include <string>
#include <vector>

#include "fields/field_fixture.h"

namespace fields_test {
namespace {

using test::Shows;
using FieldText = FieldFixture;

// Character FA is what the editor draws in a position that holds no answer character yet.
std::string Pads(int n) {
  return std::string(static_cast<std::size_t>(n), '\xFA');
}

// Makes one key press per byte. The cast keeps characters above 127 in the range 128 to 255 where
// char is signed.
std::vector<pc::KeyWord> Typed(std::string_view s) {
  std::vector<pc::KeyWord> keys;
  for (char c : s) keys.push_back(k::Typed(static_cast<std::uint8_t>(c)));
  return keys;
}

// Lets the case table join cursor keys and typed text in one expression. The left operand is taken
// by value, so the copy is extended and the caller's list stays as it was.
std::vector<pc::KeyWord> operator+(std::vector<pc::KeyWord> a, const std::vector<pc::KeyWord>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One field at column 10, row 5, edited from its end with a fresh table (insert mode on) until
// F10; what the caller then sees.
struct Edited {
  std::string answer;
  // Counts screen cells, literals of the mask included, so it can be larger than the length of the
  // answer.
  int cursor_offset;  // cursor column - 10
  int beeps;
};

struct FieldInOneField : FieldFixture {
  // Binds its own copy of the start text to the field, so the edit writes into that copy and the
  // returned answer is read back from it. F10 is added after the given presses and must be the key
  // that ends the edit; a case that left the field earlier would fail on the exit key.
  Edited Edit(std::string_view mask, std::string start, const std::vector<pc::KeyWord>& presses) {
    fields::FieldEditor fresh{screen, keys, m.heap()};
    fresh.Create_Tables(1);
    fresh.Create_Fields(1);
    fresh.Add_Field(1, 1, 1, 1, 1, 10, 5);
    fresh.Bind_String(1, start, mask);
    for (const auto& key : presses) script.Key(key);
    script.Key(k::F(10));
    // Reading the beep count also resets it; the value is dropped here so that the result covers
    // this edit alone.
    Beeps();
    fresh.Edit_Fields(1);
    EXPECT_EQ(fresh.Exit_Key(), 196);
    EXPECT_EQ(Cursor_Y(), 5);
    return {start, Cursor_X() - 10, Beeps()};
  }
};

TEST_F(FieldInOneField, EditingKeys) {
  // The long mask leaves room after the short texts, so the cursor can rest behind them: "ABC"
  // gives offset 3. The nine-position mask can be filled, and then the cursor stays on the last
  // position, offset 8, as there is no tenth cell.
  const std::string f9 = "*********", f21 = std::string(21, '*');
  struct Case {
    const char* name;
    std::string mask, start;
    // Pressed with the cursor at the end of the start text. BackSpace on the full "ABCDEFGHI"
    // therefore acts from offset 8, on the I, and removes the H to its left, giving "ABCDEFGI" at
    // offset 7.
    std::vector<pc::KeyWord> keys;
    // With the mask "(###) @@-!!", typing 123ab leaves the cursor at offset 9, past the dash. One
    // Left jumps back over the dash to the b at 7, the second reaches the a at 6.
    Edited expected;
  } cases[] = {
      {"empty field: nothing moves",
       f21,
       "",
       {k::Home, k::Left, k::Right, k::Del, k::BackSpace, k::End},
       {"", 0, 0}},
      {"Left twice, BackSpace", f21, "ABC", {k::Left, k::Left, k::BackSpace}, {"BC", 0, 0}},
      {"Right stops after the text",
       f21,
       "AB",
       {k::Home, k::Right, k::Right, k::Right},
       {"AB", 2, 0}},
      {"Left stops at the first position", f21, "AB", {k::Left, k::Left, k::Left}, {"AB", 0, 0}},
      {"Del under the cursor", f21, "ABC", {k::Home, k::Del}, {"BC", 0, 0}},
      {"Del after the text", f21, "ABC", {k::Del}, {"ABC", 3, 0}},
      {"BackSpace at the first position", f21, "ABC", {k::Home, k::BackSpace}, {"ABC", 0, 0}},
      {"insert in the middle", f21, "AC", std::vector{k::Left} + Typed("B"), {"ABC", 2, 0}},
      {"overwrite replaces", f21, "ABC", std::vector{k::Ins, k::Home} + Typed("xy"), {"xyC", 2, 0}},
      {"overwrite appends at the end", f21, "AB", std::vector{k::Ins} + Typed("C"), {"ABC", 3, 0}},
      {"End on a full field: last position",
       f9,
       "ABCDEFGHI",
       {k::Home, k::End},
       {"ABCDEFGHI", 8, 0}},
      {"full field, insert: beep", f9, "ABCDEFGHI", Typed("Z"), {"ABCDEFGHI", 8, 1}},
      {"full field, overwrite the last",
       f9,
       "ABCDEFGHI",
       std::vector{k::Ins} + Typed("Z"),
       {"ABCDEFGHZ", 8, 0}},
      {"full field, BackSpace", f9, "ABCDEFGHI", {k::BackSpace}, {"ABCDEFGI", 7, 0}},
      {"filling the last position", f9, "ABCDEFGH", Typed("I"), {"ABCDEFGHI", 8, 0}},
      {"one position, insert replaces", "*", "", Typed("ab"), {"b", 0, 0}},
      {"one position, overwrite replaces", "*", "a", std::vector{k::Ins} + Typed("b"), {"b", 0, 0}},
      {"literals jumped while typing", "(###) @@-!!", "", Typed("123abqz"), {"123abQZ", 10, 0}},
      {"literals jumped going left",
       "(###) @@-!!",
       "",
       Typed("123ab") + std::vector{k::Left, k::Left},
       {"123ab", 6, 0}},
      {"Home on a literal mask", "(###) @@-!!", "12", {k::Home}, {"12", 1, 0}},
      {"refused character", "(###) @@-!!", "", Typed("1x"), {"1", 2, 1}},
  };
  for (const Case& c : cases) {
    const Edited got = Edit(c.mask, c.start, c.keys);
    EXPECT_EQ(got.answer, c.expected.answer) << c.name;
    EXPECT_EQ(got.cursor_offset, c.expected.cursor_offset) << c.name;
    EXPECT_EQ(got.beeps, c.expected.beeps) << c.name;
  }
}

TEST_F(FieldInOneField, WhatEachMarkerTakes) {
  struct Case {
    char marker;
    std::uint8_t typed;
    // An int, because the value -1 has to stay apart from the characters 0 to 255. It differs from
    // the typed one where the marker converts: '!' turns q into Q but leaves 132 alone.
    int stored;  // -1: refused with a beep
  } cases[] = {
      {'#', '7', '7'}, {'#', '-', '-'}, {'#', '.', '.'}, {'#', 'E', 'E'}, {'#', 'e', 'e'},
      {'#', 'x', -1},  {'#', ' ', -1},  {'#', '+', -1},  {'@', 132, 132}, {'@', ';', ';'},
      {'@', ' ', ' '}, {'@', ',', ','}, {'@', ':', ':'}, {'@', 'z', 'z'}, {'@', 225, 225},
      {'@', 142, 142}, {'@', 154, 154}, {'@', '7', -1},  {'@', 130, -1},  {'@', '-', -1},
      {'!', 'q', 'Q'}, {'!', 'Q', 'Q'}, {'!', '7', '7'}, {'!', 132, 132}, {'*', 255, 255},
      {'*', ' ', ' '}, {'*', '~', '~'},
  };
  for (const Case& c : cases) {
    const Edited got = Edit(std::string(1, c.marker), "", {k::Typed(c.typed)});
    // A refused character leaves the answer empty, and the beep checked below tells that from a
    // key that was merely ignored.
    const std::string expected = c.stored < 0 ? "" : std::string(1, static_cast<char>(c.stored));
    EXPECT_EQ(got.answer, expected) << c.marker << " " << int(c.typed);
    EXPECT_EQ(got.beeps, c.stored < 0 ? 1 : 0) << c.marker << " " << int(c.typed);
  }
}

TEST_F(FieldText, LiteralsAreShownAndOnlyTypedCharactersStored) {
  Make_Sample();
  script.Type("12")
      .Then([&] {
        // The field starts at column 10 with a literal bracket, so after two digits the cursor is
        // at 13. The third digit fills column 13, and the cursor jumps the bracket and the blank
        // to 16.
        EXPECT_TRUE(Shows(m, 10, 6, "(12\xFA) \xFA\xFA-\xFA\xFA", 15, 1));
        EXPECT_EQ(Cursor_X(), 13);
      })
      .Type("3")
      .Then([&] { EXPECT_EQ(Cursor_X(), 16); })
      .Type("a")
      .Then([&] { EXPECT_EQ(Cursor_X(), 17); })
      .Type("bq")
      .Then([&] {
        // The b moves the cursor over the dash to column 19, where q is stored as Q; the cursor
        // then waits at 20.
        EXPECT_TRUE(Shows(m, 10, 6, "(123) ab-Q\xFA", 15, 1));
        EXPECT_EQ(Cursor_X(), 20);
      })
      .Key(k::F(10));
  editor.Edit_Fields(2);
  // Answers are indexed from 0 and fields from 1, so field 2 writes to answers[1].
  EXPECT_EQ(answers[1], "123abQ");
}

TEST_F(FieldText, AltDEmptiesTheAnswerAtOnce) {
  answers[0] = "Zip";
  Make_Sample();
  script.Key(k::Alt('d'))
      .Then([&] {
        // Read while the edit is still running: the bound string itself is emptied, not just the
        // display.
        EXPECT_EQ(answers[0], "");
        EXPECT_TRUE(Shows(m, 10, 4, Pads(9), 15, 1));
        EXPECT_EQ(Cursor_X(), 10);
      })
      .Type("new")
      .Key(k::Esc);
  editor.Edit_Fields(1);
  // Esc drops the typed "new" but does not bring "Zip" back, so the erasure by Alt-D is final.
  EXPECT_EQ(answers[0], "");
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(FieldText, AltEAsksAndErasesEveryFieldOnlyOnYes) {
  // 20 blanks, 39 characters of text and 21 blanks make the full 80 columns, so the question
  // covers the whole help row.
  const std::string line =
      std::string(20, ' ') + "Erase all entries!  Are you sure? (Y/N)" + std::string(21, ' ');
  using Answer = std::function<void(test::ScriptHost&)>;
  struct Case {
    const char* name;
    Answer answer;
    bool erases;
  } cases[] = {
      {"y", [](auto& s) { s.Type("y"); }, true},
      {"Y", [](auto& s) { s.Type("Y"); }, true},
      {"N", [](auto& s) { s.Type("N"); }, false},
      {"Esc", [](auto& s) { s.Key(k::Esc); }, false},
      {"Enter", [](auto& s) { s.Key(k::Enter); }, false},
      {"click", [](auto& s) { s.Click(pc::MouseButton::Left); }, false},
  };
  for (const Case& c : cases) {
    // Set again for each case, since a confirmed erasure empties the strings for the cases after
    // it.
    answers = {"a", "1", "c", "d", "e"};
    Make_Sample();
    // The arguments are pairs of foreground and background: 15 on 1 for the field being edited, 11
    // on 0 for the others, 15 on 0 for the messages.
    editor.Set_Field_Colours(15, 1, 11, 0, 15, 0);
    script.Key(k::Alt('e')).Then([&] {
      EXPECT_EQ(Beeps(), 1) << c.name;
      EXPECT_TRUE(Shows(m, 1, 24, line, 15, 0)) << c.name;
    });
    // Queued between the check of the question and the check of its outcome; the script plays its
    // steps in the order they were added.
    c.answer(script);
    script
        .Then([&] {
          if (c.erases) {
            EXPECT_EQ(answers, (std::array<std::string, 5>{})) << c.name;
            EXPECT_TRUE(Shows(m, 10, 4, Pads(9), 15, 1)) << c.name;
            EXPECT_TRUE(Shows(m, 10, 6, "(\xFA\xFA\xFA) \xFA\xFA-\xFA\xFA", 11, 0)) << c.name;
            EXPECT_TRUE(Shows(m, 40, 10, Pads(5), 11, 0)) << c.name;
            // The question is replaced by the help of field 1, which takes columns 29 to 49; the
            // backdrop must be back on both sides of it.
            EXPECT_TRUE(Shows(m, 29, 24, Help_1, 15, 0)) << c.name;
            EXPECT_TRUE(Backdrop_At(24, 1, 28)) << c.name;
            EXPECT_TRUE(Backdrop_At(24, 50, 80)) << c.name;
            EXPECT_EQ(Cursor_X(), 10) << c.name;
            EXPECT_EQ(Cursor_Y(), 4) << c.name;
          } else {
            // Without a yes the edit carries on in field 5, with the cursor one past its single
            // character, at column 41.
            EXPECT_EQ(answers[4], "e") << c.name;
            EXPECT_EQ(Current_Id(), 5) << c.name;
            EXPECT_TRUE(Shows(m, 10, 4, "a" + Pads(8), 11, 0)) << c.name;
            EXPECT_TRUE(Shows(m, 40, 10, "e" + Pads(4), 15, 1)) << c.name;
            EXPECT_TRUE(Shows(m, 34, 24, Help_5, 15, 0)) << c.name;
            EXPECT_TRUE(Backdrop_At(24, 1, 33)) << c.name;
            EXPECT_TRUE(Backdrop_At(24, 46, 80)) << c.name;
            EXPECT_EQ(Cursor_X(), 41) << c.name;
          }
        })
        .Key(k::Esc);
    // Starts in field 5 so that the move to field 1 after an erasure can be seen.
    editor.Edit_Fields(5);
    // Without this, an edit that ended early would skip the checks queued in the script and still
    // pass.
    EXPECT_TRUE(script.Finished()) << c.name;
  }
}

}  // namespace
}  // namespace fields_test
