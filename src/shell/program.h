// The program: owns every service and runs start-up, the main menu loop and the exit.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "fields/field_editor.h"
#include "forms/form_runner.h"
#include "info/input_events.h"
#include "info/popup_window.h"
#include "menu/menu.h"
#include "pc/machine.h"
#include "screen/console.h"
#include "screen/key_reader.h"
#include "screen/text_screen.h"
#include "screen/windows.h"
#include "shell/character_font.h"
#include "shell/door_session.h"
#include "shell/saved_files.h"

namespace shell {

using forms::ApplicationKind;

// Where the program's files are: the applications it saves, the news and rules it shows.
struct Places {
  std::filesystem::path upload_dir = ".";
  std::filesystem::path text_dir = ".";
};

class Program {
 public:
  explicit Program(pc::Machine& machine, Places places = {});

  // Runs until the program ends, which it does only by throwing pc::ProgramEnd.
  [[noreturn]] void Run();

  [[noreturn]] void Main_Loop();
  void Setup_Main_Menu();
  void Show_Main_Backdrop();
  void Write_Status_Line();
  // The main menu's hot keys; acts only while the main menu owns the keyboard.
  void Main_Hotkeys(screen::KeyCode& key);
  [[noreturn]] void Exit_Program();

  const menu::MenuRecord& Main_Menu() const { return main_menu_; }
  std::int16_t Pick() const { return pick_; }
  const fields::FieldEditor& Field_Editor() const { return fields_; }
  // Where text goes: the whole screen, or the inside of the pop-up window drawn last.
  const screen::Console& Console() const { return console_; }
  // A fault drill for F12 on the main menu (see fault_drill.h); empty for none.
  void Set_Fault_Drill(std::string name) { fault_drill_ = std::move(name); }
  // Serves a board's caller from now on (see door_session.h).
  void Set_Door(const DoorSession& session);
  // The application files saved so far in this run.
  const SavedFiles& Saved_Files() const { return saved_; }

 private:
  void Run_Pick(ApplicationKind kind);

  pc::Machine& machine_;
  CharacterFont font_{machine_};
  Places places_;
  screen::TextScreen screen_;
  screen::Console console_;
  screen::Windows windows_;
  screen::KeyReader keys_;
  menu::Menu menu_;
  fields::FieldEditor fields_{screen_, keys_, machine_.heap()};
  forms::FormRunner forms_{screen_, console_, keys_, fields_, places_.upload_dir};
  info::InputReader input_{machine_};
  info::WindowServices pop_ups_{machine_, screen_, console_, input_};
  menu::MenuRecord main_menu_;
  std::string fault_drill_;
  SavedFiles saved_;
  std::int16_t pick_ = 1;
  std::int16_t code_ = 0;
  bool door_ = false;
};

}  // namespace shell
