/*
 * Ties the terminal host to the program's life: Start sets up the terminal, Run builds the machine
 * on the host and runs the program, Finish leaves the last picture, and Close prints the closing
 * lines. Close has to come after Finish, or its text would land on the screen still in use.
 */
#include "frontend/terminal/terminal_front_end.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "frontend/terminal/terminal_profile.h"
#include "frontend/terminal/terminal_sound.h"
#include "frontend/terminal/terminfo.h"

namespace frontend::terminal {
namespace {

std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  // A string_view must not be built from a null pointer, so an unset variable reads as empty.
  return value ? value : "";
}

core::Presentation Presentation_Here(core::CharsetChoice charset, core::ColourChoice colours) {
  const Environment env{Env("TERM"), Env("COLORTERM"),
                        Locale_Allows_Utf8(Env("LC_ALL"), Env("LC_CTYPE"), Env("LANG"))};
  return Choose_Presentation(env, charset, colours, Read_Terminfo(std::string(env.term)));
}

}  // namespace

TerminalFrontEnd::TerminalFrontEnd(core::CharsetChoice charset, core::ColourChoice colours,
                                   bool quiet)
    : quiet_(quiet), host_(Presentation_Here(charset, colours)) {}

std::optional<int> TerminalFrontEnd::Start() {
  std::string error;
  if (!host_.Start(error)) {
    std::fprintf(stderr, "vkcappgen: %s\n", error.c_str());
    // A value here is the exit code of a failed start; nullopt means the program can run.
    return 1;
  }
  host_.Set_Speaker(nullptr, quiet_);
  // The sound device, where there may be one, is looked for once the first picture is up.
  if (!quiet_) {
    // The opener is only handed over here; the host uses it in Present, after the first picture.
    if (auto open = Terminal_Sound_Opener(sound_trouble_)) host_.Look_For_Sound(std::move(*open));
  }
  return std::nullopt;
}

pc::ProgramEnd TerminalFrontEnd::Run(const Program& program) {
  machine_.emplace(host_);
  if (host_.Reports_Mouse()) machine_->mouse().Install(2);
  return program(*machine_);
}

void TerminalFrontEnd::Finish() {
  // If Run was never called there is no page to leave behind, and the host's destructor puts the
  // terminal back.
  if (machine_) host_.Finish(*machine_);
}

int TerminalFrontEnd::Close(const core::ClosingLines& lines) {
  for (const std::string& line : lines.saved) std::printf("%s\n", line.c_str());
  if (!lines.message.empty()) std::printf("%s\n", lines.message.c_str());
  if (const std::string trouble = sound_trouble_->Said(); !trouble.empty())
    std::fprintf(stderr, "vkcappgen: %s\n", trouble.c_str());
  return lines.exit_code;
}

}  // namespace frontend::terminal
