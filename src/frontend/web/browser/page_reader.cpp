/*
 * Finds the one thing on the screen worth saying and tells the page when it differs from the last
 * thing said. What_Matters tries an open output area first, then the form's current field, then
 * the main menu's bar, and the first that applies decides. PageReader remembers what it said, so
 * Update can run again on an unchanged screen without repeating itself.
 */
#include "frontend/web/browser/page_reader.h"

#include "frontend/web/browser/page_calls.h"
#include "frontend/web/screen_words.h"
#include "text/cp437.h"

namespace frontend::web {

namespace {

constexpr int Form_Table = 2;  // the field editor's table while a form is open

// The area counts from 1: with y1 = 5 and y2 = 7 the title is read from row 3 and the text from
// rows 4 to 6.
std::string Pop_Up_Lines(const screen::OutputArea& inside, const pc::Video& video) {
  // The frame's top row holds the title; rows and columns here count from 0.
  std::string said = Words_In(video, inside.y1 - 2, inside.x1 - 1, inside.x2 - 1);
  for (int row = inside.y1 - 1; row <= inside.y2 - 1; ++row) {
    const std::string line = Words_In(video, row, inside.x1 - 1, inside.x2 - 1);
    if (line.empty()) continue;
    if (!said.empty()) said += '\n';
    said += line;
  }
  return said;
}

std::string Current_Field(const fields::FieldTable& table, const pc::Video& video) {
  // Current_Field counts from 1, so the caller must have checked it with Has_Field.
  const fields::InputField& field = table.fields[table.Current_Field - 1];
  std::string said = Field_Label(video, field.X - 1, field.Y - 1);
  said += field.text.empty() ? ": empty" : ": " + text::Cp437_To_Utf8(field.text);
  if (field.Has_Help()) said += '\n' + text::Cp437_To_Utf8(field.Help_Text);
  return said;
}

// A topic's text without the blanks that line its parts up in columns.
std::string Spoken(const std::string& cp437) {
  std::string words;
  for (const char c : cp437)
    if (c != ' ' || (!words.empty() && words.back() != ' ')) words += c;
  return text::Cp437_To_Utf8(words);
}

}  // namespace

std::string What_Matters(const shell::Program& program, const pc::Video& video) {
  const screen::OutputArea inside = program.Console().Output_Area();
  if (inside != screen::OutputArea{}) return Pop_Up_Lines(inside, video);
  const fields::FieldEditor& editor = program.Field_Editor();
  if (editor.HotkeyContext() == Form_Table) {
    const fields::FieldTable& table = editor.Table(Form_Table);
    if (table.Fields_Shown && table.Has_Field(table.Current_Field))
      return Current_Field(table, video);
    // A form without a current field says nothing, rather than falling through to the menu.
    return {};
  }
  const menu::MenuRecord& menu = program.Main_Menu();
  const std::vector<std::string> topics(menu.Topics.begin(), menu.Topics.begin() + menu.TopicCount);
  const auto attribute = static_cast<std::uint8_t>(menu.BarBack << 4 | menu.BarFore);
  if (const auto topic = Highlighted_Topic(video, topics, attribute))
    return "Main menu: " + Spoken(topics[*topic]);
  return {};
}

void PageReader::Update(const shell::Program& program, const pc::Video& video) {
  std::string said = What_Matters(program, video);
  // Empty text leaves said_ as it was, so the same words coming back after a gap are not said
  // again.
  if (said.empty() || said == said_) return;
  said_ = std::move(said);
  page::Say(said_);
}

}  // namespace frontend::web
