/*
 * Does two jobs at each wait for input: it types kept answers back, then tells the page what the
 * open form now holds. Typing back moves from Choose to Fill to None, each step waiting over as
 * many turns as it takes for its screen to appear. What the page was last told is remembered, so
 * that it hears only of changes.
 */
#include "frontend/web/browser/page_answers.h"

#include "frontend/web/browser/page_calls.h"
#include "frontend/web/browser/page_reader.h"
#include "frontend/web/form_filling.h"
#include "text/cp437.h"

namespace frontend::web {

namespace {

constexpr int Form_Table = 2;  // the field editor's table while a form is open

// The first word of a menu topic: the kind of application ("CODER").
std::string Topic_Name(const shell::Program& program, int pick) {
  const menu::MenuRecord& menu = program.Main_Menu();
  if (pick < 1 || pick > menu.TopicCount) return {};
  const std::string& topic = menu.Topics[pick - 1];
  // Without a double space find gives npos, and substr then takes the whole topic.
  const std::size_t gap = topic.find("  ");
  return topic.substr(0, gap);
}

}  // namespace

PageAnswers::PageAnswers(const std::string& kept) {
  const std::optional<KeptAnswers> record = Read_Answer_Record(kept);
  if (!record) return;
  refill_ = Refill::Choose;
  pick_ = record->pick;
  answers_ = record->answers;
}

std::vector<core::KeyEvent> PageAnswers::Turn(const shell::Program& program,
                                              const pc::Video& video) {
  const fields::FieldEditor& editor = program.Field_Editor();
  const fields::FieldTable& table = editor.Table(Form_Table);
  const bool pop_up = program.Console().Output_Area() != screen::OutputArea{};
  const bool form = editor.HotkeyContext() == Form_Table && table.Fields_Shown &&
                    table.Has_Field(table.Current_Field);
  std::vector<core::KeyEvent> keys;
  if (refill_ == Refill::Choose && !form && !pop_up && editor.HotkeyContext() == 1 &&
      What_Matters(program, video).starts_with("Main menu")) {
    keys = Keys_To_Choose(pick_);
    refill_ = Refill::Fill;
  } else if (refill_ == Refill::Fill && form && !pop_up) {
    std::vector<FieldLinks> links;
    // Ids count from 1 and the array from 0, so links[0] belongs to field 1.
    for (std::uint8_t id = 1; table.Has_Field(id); ++id) {
      const fields::InputField& f = table.fields[id - 1];
      links.push_back({f.Link_Up, f.Link_Down, f.Link_Left, f.Link_Right});
    }
    keys = Keys_To_Fill(links, table.Current_Field, answers_);
    refill_ = Refill::None;
  }

  if (form) {
    // Stays set while the form's context lasts, even when its fields are not shown, so only
    // leaving the context ends the form.
    in_form_ = true;
    KeptAnswers kept{program.Pick(), Topic_Name(program, program.Pick()), {}};
    bool any = false;
    for (std::uint8_t id = 1; table.Has_Field(id); ++id) {
      kept.answers.push_back(table.fields[id - 1].text);
      any = any || !kept.answers.back().empty();
    }
    const std::string record = any ? Answer_Record(kept) : std::string{};
    // Right after a reload both are empty, so a form still blank does not make the page forget the
    // answers about to be typed in.
    if (record != told_) {
      told_ = record;
      page::Keep_Answers(text::Cp437_To_Utf8(kept.name), record);
    }
  } else if (in_form_ && editor.HotkeyContext() != Form_Table) {
    // F10 saved the answers, or Esc threw them away.
    in_form_ = false;
    if (!told_.empty()) page::Keep_Answers({}, {});
    told_.clear();
  }
  return keys;
}

}  // namespace frontend::web
