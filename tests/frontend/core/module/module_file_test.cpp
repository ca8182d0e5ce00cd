// The window module is handed to the dynamic loader only when that can neither hang (a FIFO) nor
// crash (a file cut short, whose missing pages end the process with SIGBUS): the program says
// what is wrong and where it looked instead.
#include "frontend/core/module/module_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/built_program.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using frontend::core::Module_File_Problem;

void Copy_Part(const fs::path& from, const fs::path& to, double part) {
  const auto size = static_cast<std::streamsize>(fs::file_size(from) * part);
  std::ifstream in(from, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), size);
  std::ofstream(to, std::ios::binary) << bytes;
}

TEST(ModuleFile, OnlyAWholeSharedObjectInARegularFileIsLoaded) {
  const test::TempDir dir;
  // The program itself is a whole shared object of this machine, as the module is.
  const fs::path whole = test::Built_Program("vkcappgen");
  const fs::path half = dir.Path() / "half.so", fifo = dir.Path() / "fifo.so",
                 text = dir.Path() / "text.so", headers = dir.Path() / "headers.so";
  Copy_Part(whole, half, 0.5);
  Copy_Part(whole, headers, 0.001);  // the ELF header and no more
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(text) << "not a module\n";
  const struct {
    fs::path path;
    std::string problem;  // a part of what is said; empty for none
  } cases[] = {
      {whole, ""},
      {half, half.string() + " is cut short ("},
      {headers, headers.string() + " is cut short"},
      {fifo, fifo.string() + " is not a regular file"},
      {dir.Path(), dir.Path().string() + " is not a regular file"},
      {text, text.string() + " is not a shared object of this machine"},
      {dir.Path() / "gone.so", "cannot open " + (dir.Path() / "gone.so").string()},
  };
  for (const auto& c : cases) {
    const std::string said = Module_File_Problem(c.path.string());
    if (c.problem.empty())
      EXPECT_EQ(said, "") << c.path;
    else
      EXPECT_NE(said.find(c.problem), std::string::npos) << c.path << ": " << said;
  }
}

}  // namespace
