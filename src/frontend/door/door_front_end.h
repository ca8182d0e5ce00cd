// The program as a door: for the caller the board's drop file names, on the connection it
// hands over.
#pragma once

#include <optional>
#include <string>

#include "frontend/core/front_end.h"
#include "frontend/door/door_host.h"
#include "pc/machine.h"

namespace frontend::door {

class DoorFrontEnd : public core::FrontEnd {
 public:
  // `standard_io`: the caller is on standard input and output whatever the drop file says;
  // `charset`: the caller's character set, unless the terminal is to tell.
  DoorFrontEnd(std::string drop_file, int idle_minutes, bool standard_io = false,
               core::CharsetChoice charset = core::CharsetChoice::Automatic)
      : drop_file_(std::move(drop_file)),
        idle_minutes_(idle_minutes),
        standard_io_(standard_io),
        charset_(charset) {}

  // Exit code 2 for a drop file that cannot be used; 0 for a caller the door cannot serve (told
  // so) or who hung up at once.
  std::optional<int> Start() override;
  pc::ProgramEnd Run(const Program& program) override;
  void Finish() override;
  // To the caller below the last picture, unless they hung up, and to the board's log.
  int Close(const core::ClosingLines& lines) override;
  // The drop file's caller.
  std::optional<core::Caller> Served() const override { return caller_; }

 private:
  std::string drop_file_;
  int idle_minutes_;
  bool standard_io_;
  core::CharsetChoice charset_;
  std::optional<core::Caller> caller_;
  std::optional<DoorHost> host_;
  std::optional<pc::Machine> machine_;
};

}  // namespace frontend::door
