// A small field table for exercising the editor through the scripted keyboard and the real
// screen services: five fields with every kind of mask position, one-position and full-width
// fields, a field without help, a help text at a fixed place and links that end the run.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>

#include "fields/field_editor.h"
#include "pc/pc_keys.h"
#include "support/rig.h"
#include "support/screen_match.h"

namespace fields_test {

namespace k = pc::keys;

struct Place {
  int x, y;
  const char* mask;
};

// Field 2 mixes literals with every checking marker: 7 input positions in 11 columns.
inline constexpr std::array<Place, 5> Sample = {{
    {10, 4, "*********"},
    {10, 6, "(###) @@-!!"},
    {10, 8, "*"},
    {10, 10, "*********************"},
    {40, 10, "*****"},
}};

inline constexpr const char* Help_1 = "Your handle goes here";  // 21 characters: column 29
inline constexpr const char* Help_2 = "Digits, then letters";   // 20 characters: column 30
inline constexpr const char* Help_3 = "One";                    // at column 3, row 23
inline constexpr const char* Help_5 = "The last one";           // 12 characters: column 34

struct FieldFixture : testing::Test {
  test::Rig rig;
  pc::Machine& m = rig.machine;
  test::ScriptHost& script = rig.script;
  screen::TextScreen screen{m};
  screen::KeyReader keys{screen, m};
  fields::FieldEditor editor{screen, keys, m.heap()};
  std::array<std::string, 5> answers;
  pc::Video::Page backdrop{};

  // A patterned page, so that whatever the editor puts back can be compared cell for cell.
  void SetUp() override {
    for (int y = 1; y <= 25; ++y)
      for (int x = 1; x <= 80; ++x)
        screen.Put_Cell(x, y, static_cast<std::uint8_t>('a' + (x + y) % 26),
                        static_cast<std::uint8_t>(0x20 + (x + 3 * y) % 8));
    backdrop = m.video().Text_Page();
    editor.Create_Tables(2);
    editor.Activate_Table(2);
  }

  // Every checkpoint of a test ran, and no key was left over.
  void TearDown() override { EXPECT_TRUE(script.Finished()) << "script steps left over"; }

  // The sample set, with the editor's default colours (current 15 on 1, other 1 on 7, help 14
  // on 4) unless a test sets its own.
  void Make_Sample() {
    editor.Create_Fields(5);
    editor.Add_Field(1, 5, 2, 5, 2, 10, 4);
    editor.Add_Field(2, 1, 3, 1, 3, 10, 6);
    editor.Add_Field(3, 2, 4, 2, 4, 10, 8);
    editor.Add_Field(4, 3, 5, 3, 5, 10, 10);
    editor.Add_Field(4, 3, 41, 3, 99, 10, 10);  // links above the count are not stored
    editor.Add_Field(5, 4, 0, 4, 1, 40, 10);    // Down ends the run
    editor.Add_Message(1, 0, 24, Help_1);
    editor.Add_Message(2, 0, 24, Help_2);
    editor.Add_Message(3, 3, 23, Help_3);
    editor.Add_Message(5, 0, 24, Help_5);
    for (int id = 1; id <= 5; ++id)
      editor.Bind_String(static_cast<std::uint8_t>(id), answers[id - 1], Sample[id - 1].mask);
  }

  // The field drawn in the current colours, 0 if none or more than one.
  int Current_Id() const {
    int found = 0;
    for (int id = 1; id <= 5; ++id)
      if (test::Attr_At(m, Sample[id - 1].x, Sample[id - 1].y) == screen::Attribute(15, 1))
        found = found ? -1 : id;
    return found < 0 ? 0 : found;
  }

  int Cursor_X() const { return m.video().Cursor_Col() + 1; }
  int Cursor_Y() const { return m.video().Cursor_Row() + 1; }
  bool Underline_Cursor() const {
    return m.video().Cursor_Start() == 6 && m.video().Cursor_End() == 7;
  }
  bool Block_Cursor() const { return m.video().Cursor_Start() == 0 && m.video().Cursor_End() == 7; }

  // Whether row y shows the backdrop again from column x1 through x2.
  testing::AssertionResult Backdrop_At(int y, int x1 = 1, int x2 = 80) const {
    for (int x = x1; x <= x2; ++x) {
      const int at = ((y - 1) * 80 + x - 1) * 2;
      const auto& page = m.video().Text_Page();
      if (page[at] != backdrop[at] || page[at + 1] != backdrop[at + 1])
        return testing::AssertionFailure() << "column " << x << ", row " << y << " changed";
    }
    return testing::AssertionSuccess();
  }

  // Error beeps since the last call: a 750 Hz tone for 150 ms each.
  int Beeps() {
    const auto edges = m.speaker().Take_Edges();
    int beeps = 0;
    for (std::size_t i = 0; i < edges.size(); ++i) {
      if ((edges[i].port61 & 3) != 3) continue;
      ++beeps;
      EXPECT_EQ(edges[i].divisor, static_cast<std::uint16_t>(pc::Speaker::Pit_Hz / 750));
      EXPECT_TRUE(i + 1 < edges.size() && (edges[i + 1].port61 & 3) == 0 &&
                  edges[i + 1].at - edges[i].at == std::chrono::milliseconds(150))
          << "a beep lasts 150 ms";
    }
    return beeps;
  }
};

}  // namespace fields_test
