// Where an installed program finds what it came with. `make install` puts the program and its
// window module in PREFIX/lib/vkcappgen (with a link to it in PREFIX/bin) and the news and rules
// in PREFIX/share/vkcappgen, so the program finds them from where it really is.
#pragma once

#include <filesystem>
#include <optional>

namespace frontend::options {

// The news and rules installed with the program: `program_folder`/../../share/vkcappgen, when it
// is there. A program run where it was built has none.
std::optional<std::filesystem::path> Installed_Text_Dir(
    const std::filesystem::path& program_folder);

// The folder of the running program itself, links followed; empty when the system does not say.
std::filesystem::path Own_Folder();

}  // namespace frontend::options
