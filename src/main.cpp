// Starts the program on the PC stand-in, presented in the terminal, in a desktop window or, as a
// door, to a caller on a bulletin board.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/core/module/window_module.h"
#include "frontend/door/door_host.h"
#include "frontend/door/door_setup.h"
#include "frontend/door/hang_up_signals.h"
#include "frontend/options/options.h"
#include "frontend/terminal/terminal_host.h"
#include "frontend/terminal/terminal_profile.h"
#include "frontend/terminal/terminfo.h"
#include "pc/machine.h"
#include "pc/program_end.h"
#include "shell/fault_drill.h"
#include "shell/program.h"
#include "shell/saved_files.h"
#include "text/cp437.h"

namespace {

std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A folder for the files that is not there would only show when an applicant saves.
bool Folders_Exist(const frontend::options::Options& options) {
  for (const auto& [option, folder] :
       {std::pair{"--upload-dir", options.upload_dir}, {"--text-dir", options.text_dir}}) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
      std::fprintf(stderr, "vkcappgen: %s %s: no such folder\n", option, folder.c_str());
      return false;
    }
  }
  return true;
}

// Runs the program to its end: its exit code and the line it leaves for standard output, and
// in `saved` the files it saved.
pc::ProgramEnd Run_Program(pc::Machine& machine, const frontend::options::Options& options,
                           shell::SavedFiles& saved) {
  if (options.free_memory_bytes) machine.heap().Set_Free(*options.free_memory_bytes);
  std::optional<shell::Program> program;
  try {
    program.emplace(machine, shell::Places{options.upload_dir, options.text_dir});
    program->Set_Fault_Drill(std::string(Env(shell::Fault_Drill_Setting)));
    program->Run();
  } catch (pc::ProgramEnd& end) {
    if (program) saved = program->Saved_Files();
    return std::move(end);
  }
  return {0};
}

// One line for each file saved, once the terminal is the shell's again.
void Print_Saved(const shell::SavedFiles& saved) {
  for (const shell::SavedFile& file : saved.Files())
    std::printf("%s\n", shell::Saved_Line(file).c_str());
}

int Run_Door(const frontend::options::Options& options) {
  namespace door = frontend::door;
  std::string error;
  const std::optional<door::DoorSetup> setup =
      door::Prepare_Door(options.door_file, options.idle_minutes, error);
  if (!setup) {
    std::fprintf(stderr, "vkcappgen: %s\n", error.c_str());
    return 2;
  }
  door::hang_up_signals::Install();
  door::DoorHost host(setup->connection, setup->rules);
  if (setup->needs_ansi) {
    host.Refuse(door::Ansi_Needed);
    return 0;
  }
  pc::Machine machine(host);
  try {
    if (!host.Start(error)) {
      std::fprintf(stderr, "vkcappgen: %s\n", error.c_str());
      return 1;
    }
  } catch (const pc::ProgramEnd& end) {
    return end.exit_code;  // the caller hung up at once
  }
  shell::SavedFiles saved;
  const pc::ProgramEnd end = Run_Program(machine, options, saved);
  host.Finish(machine);
  // The caller is the one to read them; the board's log gets them too.
  for (const shell::SavedFile& file : saved.Files()) {
    const std::string line = shell::Saved_Line(file);
    if (!host.Hung_Up()) host.Refuse(text::Utf8_To_Cp437(line));
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  if (!end.message.empty() && !host.Hung_Up()) host.Refuse(end.message);
  if (!end.message.empty()) std::fprintf(stderr, "%s\n", end.message.c_str());
  return end.exit_code;
}

int Run_In_Window(const frontend::options::Options& options) {
  namespace core = frontend::core;
  std::string error;
  bool missing = false;
  const core::WindowModule* module = core::Load_Window_Module(error, missing);
  if (!module) {
    std::fprintf(stderr, "vkcappgen: %s\n", error.c_str());
    return missing ? 2 : 1;
  }
  const std::unique_ptr<core::WindowSession> host =
      module->Open_Window({!options.eight_dot, options.quiet});
  if (!host->Start(error)) {
    std::fprintf(stderr, "vkcappgen: %s\n", error.c_str());
    return 1;
  }
  pc::Machine machine(*host);
  machine.mouse().Install(2);
  shell::SavedFiles saved;
  const pc::ProgramEnd end = Run_Program(machine, options, saved);
  Print_Saved(saved);
  if (host->Display_Lost()) {
    std::fputs("vkcappgen: the window's display went away\n", stderr);
    return 1;
  }
  host->Finish(machine);
  host->Keep_Until_Dismissed(machine);
  if (!end.message.empty()) std::printf("%s\n", end.message.c_str());
  return end.exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  namespace term = frontend::terminal;
  // A file-size limit must make a save fail (EFBIG), which the form reports while it keeps the
  // answers, rather than kill the program and lose them.
  ::signal(SIGXFSZ, SIG_IGN);
  const frontend::options::ParsedCommandLine command =
      frontend::options::Parse_Command_Line({argv, argv + argc});
  if (!command.run) {
    // Help that never reached its reader is a failure, as with any command-line tool.
    errno = 0;
    if (std::fputs(command.out.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
      std::fprintf(stderr, "vkcappgen: cannot write to standard output: %s\n",
                   std::strerror(errno ? errno : EIO));
      return 1;
    }
    std::fputs(command.err.c_str(), stderr);
    return command.exit_code;
  }
  if (!Folders_Exist(command.options)) return 2;
  if (!command.options.door_file.empty()) return Run_Door(command.options);
  if (command.options.window) return Run_In_Window(command.options);
  const term::Environment env{
      Env("TERM"), Env("COLORTERM"),
      term::Locale_Allows_Utf8(Env("LC_ALL"), Env("LC_CTYPE"), Env("LANG"))};
  term::TerminalHost host(term::Choose_Presentation(env, command.options.charset,
                                                    command.options.colours,
                                                    term::Read_Terminfo(std::string(env.term))));
  std::string error;
  if (!host.Start(error)) {
    std::fprintf(stderr, "vkcappgen: %s\n", error.c_str());
    return 1;
  }
  host.Set_Speaker(nullptr, command.options.quiet);
  // The sound device, where there may be one, is looked for once the first picture is up.
  if (!command.options.quiet && frontend::core::Sound_Device_May_Exist()) {
    host.Look_For_Sound([]() -> std::unique_ptr<frontend::core::SpeakerOutput> {
      std::string error;
      bool missing = false;
      const frontend::core::WindowModule* module =
          frontend::core::Load_Window_Module(error, missing);
      return module ? module->Open_Sound() : nullptr;
    });
  }
  pc::Machine machine(host);
  if (host.Reports_Mouse()) machine.mouse().Install(2);
  shell::SavedFiles saved;
  const pc::ProgramEnd end = Run_Program(machine, command.options, saved);
  host.Finish(machine);
  Print_Saved(saved);
  if (!end.message.empty()) std::printf("%s\n", end.message.c_str());
  return end.exit_code;
}
