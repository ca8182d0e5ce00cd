/*
 * Takes one call from the drop file to the closing lines. Start prepares the connection and builds
 * the host; an exit code from it means there is no session to run. Otherwise Run builds the
 * machine on that host, Finish lets the host send the last picture, and Close gives the closing
 * lines to caller and log.
 */
#include "frontend/door/door_front_end.h"

#include <cstdio>

#include "frontend/door/door_setup.h"
#include "frontend/door/hang_up_signals.h"
#include "pc/program_end.h"
#include "text/cp437.h"

namespace frontend::door {

std::optional<int> DoorFrontEnd::Start() {
  std::string error;
  const std::optional<DoorSetup> setup =
      Prepare_Door(drop_file_, idle_minutes_, error, standard_io_);
  if (!setup) {
    std::fprintf(stderr, "vkcappgen: %s\n", error.c_str());
    return 2;
  }
  // Comes before the host is built, whose constructor takes its wait mask from hang_up_signals.
  hang_up_signals::Install();
  caller_ = core::Caller{setup->drop.user_record, setup->drop.handle};
  SessionRules rules = setup->rules;
  rules.charset = charset_;
  host_.emplace(setup->connection, rules);
  // The board's log says who the caller is and what their terminal turned out to be.
  const DropFile& drop = setup->drop;
  std::string caller = drop.handle.empty() ? std::string("the caller") : drop.handle;
  if (drop.node > 0) caller = "node " + std::to_string(drop.node) + ", " + caller;
  // The name is captured by copy, since the host still logs through this after Start has returned.
  host_->Set_Log([caller](const std::string& line) {
    std::fprintf(stderr, "vkcappgen: %s: %s\n", caller.c_str(), line.c_str());
  });
  if (setup->needs_ansi) {
    host_->Send_Line(Ansi_Needed);
    return 0;
  }
  try {
    if (!host_->Start(error)) {
      std::fprintf(stderr, "vkcappgen: %s\n", error.c_str());
      return 1;
    }
  } catch (const pc::ProgramEnd& end) {
    return end.exit_code;  // the caller hung up at once
  }
  return std::nullopt;
}

pc::ProgramEnd DoorFrontEnd::Run(const Program& program) {
  machine_.emplace(*host_);
  return program(*machine_);
}

void DoorFrontEnd::Finish() {
  // Without a machine Run was never reached, so there is no last picture to send.
  if (machine_) host_->Finish(*machine_);
}

int DoorFrontEnd::Close(const core::ClosingLines& lines) {
  auto say = [this](const std::string& line) {
    if (!host_->Hung_Up()) host_->Send_Line(text::Utf8_To_Cp437(line));
    std::fprintf(stderr, "%s\n", line.c_str());
  };
  for (const std::string& line : lines.saved) say(line);
  if (!lines.message.empty()) say(lines.message);
  return lines.exit_code;
}

}  // namespace frontend::door
