// Application files as the program saves them: the real form, its answers typed field by field
// on the scripted PC, and F10.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "forms/application_form.h"
#include "pc/pc_keys.h"
#include "support/form_rig.h"

namespace test {

// Types `answers` (CP437) into `form`, one a field, and saves with F10 in `directory`.
inline void Save_By_Form(const forms::ApplicationForm& form,
                         const std::vector<std::string>& answers,
                         const std::filesystem::path& directory) {
  FormRig f{directory};
  for (const std::string& answer : answers) f.rig.script.Type(answer).Key(pc::keys::Tab);
  f.rig.script.Key(pc::keys::F(10));
  f.rig.Run([&] { f.runner.Run_Form(form); });
}

}  // namespace test
