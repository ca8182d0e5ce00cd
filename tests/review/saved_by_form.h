// Application files as the program saves them: the real form, its answers typed field by field
// on the scripted PC, and F10.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "fields/field_editor.h"
#include "forms/application_form.h"
#include "forms/form_runner.h"
#include "pc/pc_keys.h"
#include "screen/console.h"
#include "screen/key_reader.h"
#include "screen/text_screen.h"
#include "support/rig.h"

namespace test {

// Types `answers` (CP437) into `form`, one a field, and saves with F10 in `directory`.
inline void Save_By_Form(const forms::ApplicationForm& form,
                         const std::vector<std::string>& answers,
                         const std::filesystem::path& directory) {
  Rig rig;
  screen::TextScreen screen{rig.machine};
  screen::Console console{screen};
  screen::KeyReader keys{screen, rig.machine};
  fields::FieldEditor editor{screen, keys, rig.machine.heap()};
  forms::FormRunner runner{screen, console, keys, editor, directory};
  editor.Create_Tables(2);
  for (const std::string& answer : answers) rig.script.Type(answer).Key(pc::keys::Tab);
  rig.script.Key(pc::keys::F(10));
  rig.Run([&] { runner.Run_Form(form); });
}

}  // namespace test
