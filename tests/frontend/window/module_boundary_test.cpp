// The program and its window module each carry their own C++ runtime and meet only in plain C:
// neither needs the shared C++ runtime, and the module shows the program no name but its entry
// point (a second name could bind one runtime's code to the other's).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "support/built_program.h"

namespace {

std::string Output_Of(const std::string& command) {
  std::string out;
  const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
    out.append(buffer, n);
  return out;
}

TEST(ModuleBoundary, EachSideCarriesItsOwnRuntimeAndTheModuleShowsOnlyItsEntry) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers need the shared C++ runtime";
#endif
  const std::string program = test::Built_Program("vkcappgen");
  const std::string module = test::Built_Program("vkcappgen-sdl.so");
  for (const std::string& file : {program, module}) {
    const std::string needed = Output_Of("readelf -d " + file + " | grep NEEDED");
    ASSERT_NE(needed.find("libc.so"), std::string::npos) << file << ":\n" << needed;
    EXPECT_EQ(needed.find("libstdc++"), std::string::npos) << file << ":\n" << needed;
    EXPECT_EQ(needed.find("libgcc_s"), std::string::npos) << file << ":\n" << needed;
  }
  // Defined, global names in the module's dynamic table (the linker's own markers aside).
  const std::string names =
      Output_Of("nm -D --defined-only " + module + " | grep -v -E ' (_edata|_end|__bss_start)$'");
  EXPECT_EQ(names.substr(names.find_last_of(' ') + 1), "vkc_window_module\n") << names;
  EXPECT_EQ(names.find('\n'), names.size() - 1) << names;
}

}  // namespace
