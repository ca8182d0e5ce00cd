/*
 * Finds, checks and loads the window module, and tells from the environment and device files
 * whether a display or sound device is worth trying. Load_Window_Module goes from the program's
 * folder to the file, its headers, dlopen and the entry function, and stops at the first step that
 * fails with a reason in error. The two probes at the end open no display and no device, so their
 * answer is only a hint.
 */
#include "frontend/core/module/window_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "frontend/core/module/module_file.h"

namespace frontend::core {

namespace {

std::filesystem::path Program_Folder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self.parent_path();
}

// With an error_code nothing is thrown for a path that cannot be examined; it counts as absent.
bool Exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

}  // namespace

const VkcWindowModule* Load_Window_Module(std::string& error, bool& missing) {
  missing = false;
  // Only the file beside the program is ever loaded, never one found by a search path, nor one
  // in the current folder when the program's own cannot be told.
  const std::filesystem::path folder = Program_Folder();
  if (folder.empty()) {
    missing = true;
    error = std::string("no window module: the program's folder, where ") + Window_Module_File +
            " would be, cannot be told (/proc/self/exe)";
    return nullptr;
  }
  const std::filesystem::path file = folder / Window_Module_File;
  if (!Exists(file)) {
    missing = true;
    error = "no window module: " + file.string() +
            " is not there (the desktop window and the sound device come in it)";
    return nullptr;
  }
  // From here on missing stays false: the file is there but unusable, which WindowFrontEnd ends
  // with code 1 instead of 2.
  if (const std::string problem = Module_File_Problem(file.string()); !problem.empty()) {
    error = "cannot load the window module: " + problem;
    return nullptr;
  }
  // RTLD_NOW makes an unresolved function fail here, with a message, instead of at its first call.
  // RTLD_LOCAL keeps the module's symbols from libraries loaded later.
  void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    error = std::string("cannot load the window module: ") + (why ? why : file.string());
    return nullptr;
  }
  const auto entry = reinterpret_cast<VkcWindowModuleEntry>(::dlsym(handle, Window_Module_Entry));
  const VkcWindowModule* module = entry ? entry() : nullptr;
  // The version is compared before any function in the table is called, since another version's
  // table may be laid out differently.
  if (!module || module->version != VKC_WINDOW_MODULE_VERSION) {
    error = "cannot load the window module: " + file.string() +
            " is not this program's window module (" + (module ? "another version" : "no entry") +
            ")";
    return nullptr;
  }
  // The handle is not closed, so the table and its functions stay mapped for as long as the caller
  // uses them.
  return module;
}

std::string Display_Problem() {
  // One variable that is set and not empty is enough; DISPLAY set to an empty string counts as
  // unset.
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(name); value && *value) return {};
  return "no display to show a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

bool Sound_Device_May_Exist() {
  if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
  if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    const std::filesystem::path dir(runtime);
    if (Exists(dir / "pulse" / "native") || Exists(dir / "pipewire-0")) return true;
  }
  std::error_code error;
  // If the folder cannot be read, the error_code form gives an empty range and the loop is
  // skipped.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", error)) {
    const std::string name = entry.path().filename().string();
    // ALSA names playback devices with a final p and capture devices with a final c: pcmC0D0p
    // passes, pcmC0D0c does not. The user must also be allowed to read and write it.
    if (name.starts_with("pcmC") && name.ends_with("p") &&
        ::access(entry.path().c_str(), R_OK | W_OK) == 0)
      return true;
  }
  return false;
}

}  // namespace frontend::core
