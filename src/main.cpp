// Starts the program on the PC stand-in, on the front-end the options choose: the terminal, a
// desktop window or, as a door, a caller on a bulletin board.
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

#include "forms/drafts.h"
#include "frontend/core/front_end.h"
#include "frontend/core/module/window_front_end.h"
#include "frontend/door/door_front_end.h"
#include "frontend/options/options.h"
#include "frontend/terminal/terminal_front_end.h"
#include "pc/machine.h"
#include "pc/program_end.h"
#include "review/export_run.h"
#include "review/review_program.h"
#include "shell/fault_drill.h"
#include "shell/program.h"
#include "shell/saved_files.h"

namespace {

std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A folder for the files that is not there would only show when an applicant saves.
bool Folders_Exist(const frontend::options::Options& options) {
  for (const auto& [option, folder] :
       {std::pair{"--upload-dir", options.upload_dir},
        {"--text-dir", options.text_dir},
        {"--review", options.review_dir.empty() ? "." : options.review_dir}}) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
      std::fprintf(stderr, "vkcappgen: %s %s: no such folder\n", option, folder.c_str());
      return false;
    }
  }
  return true;
}

// Callers' unfinished answers are theirs alone: never in the folder whose files all callers share.
bool Drafts_Kept_Apart(const frontend::options::Options& options) {
  if (options.drafts_dir.empty() ||
      !forms::Inside_Upload_Folder(options.drafts_dir, options.upload_dir))
    return true;
  std::fprintf(stderr,
               "vkcappgen: --drafts-dir %s: inside the upload folder %s, where every caller's "
               "files are shared\n",
               options.drafts_dir.c_str(), options.upload_dir.c_str());
  return false;
}

// Runs the program to its end: its exit code and the line it leaves for standard output, and
// in `saved` the files it saved.
pc::ProgramEnd Run_Program(pc::Machine& machine, const frontend::options::Options& options,
                           const std::optional<shell::DoorSession>& door,
                           shell::SavedFiles& saved) {
  if (options.free_memory_bytes) machine.heap().Set_Free(*options.free_memory_bytes);
  std::optional<shell::Program> program;
  try {
    if (!options.review_dir.empty()) review::ReviewProgram(machine, options.review_dir).Run();
    program.emplace(machine, shell::Places{options.upload_dir, options.text_dir});
    program->Set_Fault_Drill(std::string(Env(shell::Fault_Drill_Setting)));
    if (door) program->Set_Door(*door);
    program->Run();
  } catch (pc::ProgramEnd& end) {
    if (program) saved = program->Saved_Files();
    return std::move(end);
  }
  return {0};
}

// The front-end the options ask for.
std::unique_ptr<frontend::core::FrontEnd> Choose_Front_End(
    const frontend::options::Options& options) {
  if (!options.door_file.empty())
    return std::make_unique<frontend::door::DoorFrontEnd>(options.door_file, options.idle_minutes,
                                                          options.stdio, options.charset);
  if (options.window)
    return std::make_unique<frontend::core::WindowFrontEnd>(
        frontend::core::WindowOptions{!options.eight_dot, options.quiet});
  return std::make_unique<frontend::terminal::TerminalFrontEnd>(options.charset, options.colours,
                                                                options.quiet);
}

int Run_On(frontend::core::FrontEnd& front_end, const frontend::options::Options& options) {
  if (const std::optional<int> exit_code = front_end.Start()) return *exit_code;
  std::optional<shell::DoorSession> door;
  if (!options.door_file.empty()) {
    const std::optional<frontend::core::Caller> caller = front_end.Served();
    door = shell::DoorSession{caller ? forms::Caller_Key(caller->user_record, caller->alias) : "",
                              options.drafts_dir.empty()
                                  ? forms::Default_Drafts_Folder(options.upload_dir)
                                  : std::filesystem::path(options.drafts_dir)};
  }
  shell::SavedFiles saved;
  const pc::ProgramEnd end = front_end.Run(
      [&](pc::Machine& machine) { return Run_Program(machine, options, door, saved); });
  front_end.Finish();
  frontend::core::ClosingLines lines{{}, end.message, end.exit_code};
  for (const shell::SavedFile& file : saved.Files()) lines.saved.push_back(shell::Saved_Line(file));
  return front_end.Close(lines);
}

}  // namespace

int main(int argc, char** argv) {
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
  if (!command.options.export_dir.empty())
    return review::Run_Export(
        command.options.export_dir,
        command.options.export_json ? review::ExportFormat::Json : review::ExportFormat::Csv,
        stdout, stderr);
  if (!Folders_Exist(command.options) || !Drafts_Kept_Apart(command.options)) return 2;
  return Run_On(*Choose_Front_End(command.options), command.options);
}
