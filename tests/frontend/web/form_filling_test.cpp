// Kept answers typed back into a new form: every form of the program filled by the keys, and
// the walk over a form's links.
#include "frontend/web/form_filling.h"

#include <gtest/gtest.h>

#include "frontend/core/loop/bios_keys.h"
#include "pc/pc_keys.h"
#include "support/form_rig.h"
#include "support/temp_dir.h"

namespace {

using frontend::core::KeyEvent;
using frontend::core::NamedKey;
using frontend::web::FieldLinks;
using frontend::web::Keys_To_Fill;

const forms::ApplicationForm* const All_Forms[] = {&forms::CoderForm, &forms::CourierForm,
                                                   &forms::MemberForm, &forms::DistroForm,
                                                   &forms::HqBoardForm};

TEST(FormFilling, TypesEveryAnswerBackIntoItsFieldOfEachForm) {
  for (const forms::ApplicationForm* form : All_Forms) {
    test::TempDir dir;
    test::FormRig on_pc{dir.Path()};
    test::Rig& rig = on_pc.rig;
    fields::FieldEditor& editor = on_pc.editor;

    // Every other field answered, one with a character beyond ASCII (CP437 0x82, e-acute).
    std::vector<std::string> answers(form->fields.size());
    for (std::size_t i = 0; i < answers.size(); i += 2)
      answers[i] = "Answer " + std::to_string(i + 1);
    answers[0] = "Zo\x82 Zap";
    bool filled = false;
    rig.script.Set_Feeder([&] {
      if (filled || editor.HotkeyContext() != 2) return;
      filled = true;
      const fields::FieldTable& table = editor.Table(2);
      std::vector<FieldLinks> links;
      for (const fields::InputField& f : table.fields)
        links.push_back({f.Link_Up, f.Link_Down, f.Link_Left, f.Link_Right});
      links.resize(table.Field_Count);
      for (const KeyEvent& key : Keys_To_Fill(links, table.Current_Field, answers))
        rig.script.Key(key.key, key.shift_flags);
      rig.script.Key(pc::keys::F(10));
    });
    ASSERT_FALSE(rig.Run([&] { on_pc.runner.Run_Form(*form); }));
    std::string expected;
    for (const std::string& answer : answers) expected += answer + "\r\n";
    const std::set<std::string> names = dir.Names();
    ASSERT_EQ(names.size(), 1u) << "form " << static_cast<int>(form->kind);
    EXPECT_EQ(dir.Read(*names.begin()), expected) << *names.begin();
  }
}

TEST(FormFilling, WalksTheFewestLinksAndSkipsWhatNoLinkReaches) {
  const KeyEvent tab = frontend::core::Bios_Key(NamedKey::Tab, 0);
  const KeyEvent up = frontend::core::Bios_Key(NamedKey::Up, 0);
  const KeyEvent a = *frontend::core::Character_Key('a', 0);
  // 1 -> 2 -> 3 by Tab, 1 -> 3 by Up; 4 only leads out (0) and back, and nothing leads to it.
  const std::vector<FieldLinks> links = {{3, 0, 0, 2}, {0, 0, 1, 3}, {0, 0, 2, 0}, {0, 0, 0, 1}};
  struct Case {
    int current;
    std::vector<std::string> answers;
    std::vector<KeyEvent> keys;
  };
  const Case cases[] = {
      {1, {"", "", "a"}, {up, a}},
      {1, {"a", "a", "a"}, {a, tab, a, tab, a}},
      {2, {"", "", "", "a"}, {}},
      // Control characters are not typed; an answer past the last field is not either.
      {1, {"\x01", "", "", "", "a"}, {}},
      {9, {"a"}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Keys_To_Fill(links, c.current, c.answers), c.keys);
}

}  // namespace
