// One editing run over a field table: the key step, moving between fields, drawing, the help
// row and the clearing commands. Lives only while Edit_Fields runs.
#pragma once

#include <cstdint>

#include "fields/field_table.h"
#include "screen/key_reader.h"
#include "screen/text_screen.h"

namespace fields {

class EditRun {
 public:
  EditRun(screen::TextScreen& screen, screen::KeyReader& keys, FieldTable& table,
          KeyCode& exit_key);

  void Run(std::uint8_t start_id);

 private:
  // edit_run.cpp
  void Key_Step();
  void Act_On_Extended(KeyCode key);
  void Act_On_Typed(KeyCode key);
  void Change_Field(std::uint8_t target);

  // field_display.cpp
  void Draw_Field(std::uint8_t id, Colour fore, Colour back);
  void Draw_Current();
  void Reload_Field(std::uint8_t id);
  void Reload_All();
  void Show_Help(std::uint8_t id);
  void Hide_Help(std::uint8_t id);
  void Beep();

  // field_commands.cpp
  void Store(std::uint8_t id);
  void Clear_Field(std::uint8_t id);
  void Erase_All();
  void Set_Cursor_Shape();
  void Switch_Insert_Mode();

  InputField& Current() { return table_.Field(table_.Current_Field); }
  void End_Run() { edit_done_ = true; }

  screen::TextScreen& screen_;
  screen::KeyReader& keys_;
  FieldTable& table_;
  KeyCode& exit_key_;
  screen::AreaBuffer help_save_;  // the row strip under the current field's help text
  bool edit_done_ = false;
};

}  // namespace fields
