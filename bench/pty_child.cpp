/*
 * Forks a child onto a new pseudo-terminal, where it sets its environment and becomes the program,
 * while the parent returns without waiting.
 */
#include "pty_child.h"

#include <pty.h>
#include <unistd.h>

#include <cstdlib>

namespace bench {

pid_t Start_In_Pty(const std::vector<std::string>& argv, int& master,
                   const std::vector<std::pair<std::string, std::string>>& defaults, int error_fd) {
  // Everything the child needs is made before the fork.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 25;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("COLORTERM");
    // Overwrite is 0 and this runs last, so a default for TERM or LANG changes nothing.
    for (const auto& [name, value] : defaults) setenv(name.c_str(), value.c_str(), 0);
    if (error_fd != -1) dup2(error_fd, 2);
    execvp(args[0], args.data());
    // Reached only if execvp fails; _exit skips exit handlers and stdio buffers inherited from the
    // parent.
    _exit(127);
  }
  return pid;
}

}  // namespace bench
