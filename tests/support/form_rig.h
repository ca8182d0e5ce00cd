// A form as the program runs it, on the scripted PC: the screen, console, keys and field editor
// wired to a form runner that saves in `directory`.
#pragma once

#include <filesystem>

#include "fields/field_editor.h"
#include "forms/form_runner.h"
#include "screen/console.h"
#include "screen/key_reader.h"
#include "screen/text_screen.h"
#include "support/rig.h"

namespace test {

struct FormRig {
  explicit FormRig(const std::filesystem::path& directory)
      : runner{screen, console, keys, editor, directory} {
    editor.Create_Tables(2);
  }

  Rig rig;
  screen::TextScreen screen{rig.machine};
  screen::Console console{screen};
  screen::KeyReader keys{screen, rig.machine};
  fields::FieldEditor editor{screen, keys, rig.machine.heap()};
  forms::FormRunner runner;
};

}  // namespace test
