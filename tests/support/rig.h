// A machine driven by a script, and a way to run code on it until the program ends.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "pc/machine.h"
#include "pc/program_end.h"
#include "support/script_host.h"

namespace test {

struct Rig {
  ScriptHost script;
  pc::Machine machine{script};
  // The line the program left for standard output when it ended, if any.
  std::string end_message;

  Rig() { machine.mouse().Install(2); }

  // Runs `body`; returns the exit code if it ended the program, nothing if it returned.
  std::optional<int> Run(const std::function<void()>& body) {
    try {
      body();
    } catch (const pc::ProgramEnd& end) {
      end_message = end.message;
      return end.exit_code;
    }
    return std::nullopt;
  }
};

}  // namespace test
