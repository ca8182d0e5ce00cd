// The words the page's text copy takes from the screen: labels of a real form's fields, the
// topic under a bar, and a row without its frames and leaders.
#include "frontend/web/screen_words.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "pc/pc_keys.h"
#include "support/form_rig.h"
#include "support/temp_dir.h"

namespace {

using frontend::web::Field_Label;
using frontend::web::Highlighted_Topic;
using frontend::web::Screen_Text;
using frontend::web::Words_In;

// Writes one cell per byte, so text is in code page 437, not UTF-8. The cast keeps codes such as
// 0xBA from turning negative where char is signed. Nothing wraps: the text must fit between column
// and the row's end.
void Put(pc::Video& video, int column, int row, std::string_view text, std::uint8_t attr = 7) {
  for (const char c : text) video.Put_Cell(column++, row, static_cast<std::uint8_t>(c), attr);
}

TEST(ScreenWords, TheCoderFormsFieldsAreNamedByTheirLabels) {
  test::TempDir dir;
  test::FormRig form{dir.Path()};
  std::vector<std::string> labels;
  form.rig.script
      .Then([&] {
        // The fields count columns and rows from 1, the screen's cells from 0. The labels are read
        // inside the script, while the form is still showing.
        for (const fields::InputField& f : form.editor.Table(2).fields)
          labels.push_back(Field_Label(form.rig.machine.video(), f.X - 1, f.Y - 1));
      })
      .Key(pc::keys::Esc);
  ASSERT_FALSE(form.rig.Run([&] { form.runner.Run_Form(forms::CoderForm); }));
  // Stops the test here if fields are absent, before the indexes below run past the end.
  ASSERT_GE(labels.size(), 13u);
  EXPECT_EQ(labels[0], "Handle");
  EXPECT_EQ(labels[1], "Affiliations");
  EXPECT_EQ(labels[2], "City, ST.");
  EXPECT_EQ(labels[5], "Years Coding");
  EXPECT_EQ(labels[6], "Exp. Programming");
  EXPECT_EQ(labels[10], "List Your 3 Best Programming Languages :");
}

TEST(ScreenWords, TheBarsTopicAndARowsWords) {
  pc::Video video;
  const std::vector<std::string> topics = {"CODER    - Apply", "MEMBER   - Apply", ""};
  Put(video, 22, 17, topics[0]);
  Put(video, 22, 18, topics[1], 0x1F);
  // Only the colour tells the two rows apart: topics[1] is the one drawn in 0x1F, hence index 1.
  EXPECT_EQ(Highlighted_Topic(video, topics, 0x1F), 1);
  EXPECT_EQ(Highlighted_Topic(video, topics, 0x4F), std::nullopt);
  EXPECT_EQ(Words_In(video, 18, 0, 79), "MEMBER - Apply");

  // A frame, shading and a leader of dots are no words; three dots are.
  Put(video, 0, 3, "\xBA\xB0 Name.......: J. Doe...  \xB3");
  EXPECT_EQ(Words_In(video, 3, 0, 79), "Name : J. Doe...");
  // Both ends of the range count: Name fills columns 3 to 6.
  EXPECT_EQ(Words_In(video, 3, 3, 6), "Name");
  EXPECT_EQ(Words_In(video, 30, 0, 79), "");
}

TEST(ScreenWords, TheWholeScreenAsTextOneLinePerRow) {
  pc::Video video;
  Put(video, 0, 0, "\xC9\xCD Hi");
  Put(video, 77, 24, "end");
  const std::string text = Screen_Text(video);
  const std::string blank(80, ' ');
  // The five cells written leave 75 blanks, which stay in the line, as do the frame characters.
  EXPECT_EQ(text.substr(0, text.find('\n')), "\u2554\u2550 Hi" + blank.substr(5));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
  // Columns 77 to 79 hold the word, so 77 blanks precede it, and the last row ends in a newline
  // too.
  EXPECT_TRUE(text.ends_with(blank.substr(3) + "end\n"));
}

}  // namespace
