// How `--window` ends when it cannot show a window: one line on standard error that says why and
// where it looked, and an exit code; never a hang, a crash or the window libraries' own noise.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/built_program.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string Read_File(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Copy_Part(const fs::path& from, const fs::path& to, double part) {
  const auto size = static_cast<std::streamsize>(fs::file_size(from) * part);
  std::ifstream in(from, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), size);
  std::ofstream(to, std::ios::binary) << bytes;
}

TEST(WindowStart, WithNoDisplayTheProgramSaysSoInOneLine) {
  const test::TempDir dir;
  // The program's own module beside it, as installed: it is not even loaded.
  const std::string command =
      "cd " + dir.Path().string() + " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
      "timeout 60 " + test::Built_Program("vkcappgen") + " --window >out 2>err; echo $? >rc";
  std::system(command.c_str());
  EXPECT_EQ(Read_File(dir.Path() / "err"),
            "vkcappgen: no display to show a window on (neither DISPLAY nor WAYLAND_DISPLAY is "
            "set)\n");
  EXPECT_EQ(Read_File(dir.Path() / "out"), "");
  EXPECT_EQ(Read_File(dir.Path() / "rc"), "2\n");
}

// The program beside a broken module: `--window` says what is wrong, where, and ends; a FIFO
// does not hold it. The limit is far above the moment it takes.
TEST(WindowStart, TheProgramSaysWhatIsWrongWithItsWindowModule) {
  const test::TempDir dir;
  const fs::path program = dir.Path() / "vkcappgen", module = dir.Path() / "vkcappgen-sdl.so";
  fs::copy_file(test::Built_Program("vkcappgen"), program);
  const auto run = [&] {
    // A display named, so that the module is looked at; nothing connects to it before.
    const std::string command = "cd " + dir.Path().string() + " && DISPLAY=:99 timeout 60 " +
                                program.string() + " --window 2>err; echo $? >rc";
    std::system(command.c_str());
    std::ifstream err(dir.Path() / "err"), rc(dir.Path() / "rc");
    std::string line, code;
    std::getline(err, line);
    rc >> code;
    return std::pair{line, code};
  };
  EXPECT_EQ(run(), (std::pair<std::string, std::string>{
                       "vkcappgen: no window module: " + module.string() +
                           " is not there (the desktop window and the sound device come in it)",
                       "2"}));
  ASSERT_EQ(::mkfifo(module.c_str(), 0600), 0);
  EXPECT_EQ(run(),
            (std::pair<std::string, std::string>{"vkcappgen: cannot load the window module: " +
                                                     module.string() + " is not a regular file",
                                                 "1"}));
  fs::remove(module);
  Copy_Part(program, module, 0.5);
  const auto [line, code] = run();
  EXPECT_EQ(
      line.rfind("vkcappgen: cannot load the window module: " + module.string() + " is cut short (",
                 0),
      0u)
      << line;
  EXPECT_EQ(code, "1");
}

}  // namespace
