// A program started in an 80x25 pseudo-terminal that says it is a 256-colour xterm with a UTF-8
// locale, as the benchmarks run the programs they measure.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace bench {

// Starts `argv` (its first word looked up in PATH when it has no '/') and returns its process id,
// or -1, with `master` the terminal's other end. `defaults` are set in its environment unless
// they are set already. `error_fd`, unless -1, becomes its standard error.
pid_t Start_In_Pty(const std::vector<std::string>& argv, int& master,
                   const std::vector<std::pair<std::string, std::string>>& defaults = {},
                   int error_fd = -1);

}  // namespace bench
