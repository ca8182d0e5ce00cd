/*
 * Cuts the last two parts off the running test's own path, so /b/tests/t with name p gives /b/p.
 */
#include "support/built_program.h"

#include <unistd.h>

namespace test {

std::string Built_Program(const std::string& name) {
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  std::string self = n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
  self = self.substr(0, self.rfind('/'));
  return self.substr(0, self.rfind('/')) + "/" + name;
}

}  // namespace test
