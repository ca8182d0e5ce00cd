// A real terminal emulator for the tests: a tmux server of its own with one pane running a
// command, read back as text, with every tmux command's own success checked and waits that end
// as soon as the screen shows what is waited for.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

#include "support/built_program.h"

namespace test {

bool Have_Tmux();
std::string Shell_Quote(const std::string& s);

class TmuxSession {
 public:
  // The pane runs `command` with a UTF-8 locale and `env` (NAME=value ...) set; it stays on the
  // screen after the command ends.
  TmuxSession(int columns, int rows, const std::string& command, const std::string& env = "");
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Whether tmux started the pane; Failure() tells what it said when it did not.
  bool Started() const { return started_; }
  const std::string& Failure() const { return failure_; }

  // tmux key names, as send-keys takes them; false when tmux refused them.
  bool Keys(const std::string& names);
  // The pane's text, one line per row.
  std::string Text() const;
  std::string Line(int row) const;  // 0-based
  // A tmux format of the pane, such as "#{alternate_on} #{cursor_flag}".
  std::string Flags(const std::string& format) const;
  int Pane_Pid() const;
  // The pane's process or one of its children (the shells, `env`) that runs the built program
  // `name`; -1 when there is none.
  int Program_Pid(const std::string& name = "vkcappgen") const;

  // Polls until `condition` holds for the pane's text, or `limit` passes. The limits are far
  // above what a screen takes on an idle machine, for one busy with other tests; a wait ends as
  // soon as its condition holds.
  bool Wait_For(const std::function<bool(const std::string& text)>& condition,
                std::chrono::milliseconds limit = std::chrono::milliseconds(30000)) const;
  bool Wait_For_Text(const std::string& text,
                     std::chrono::milliseconds limit = std::chrono::milliseconds(30000)) const;
  // Until the pane shows something other than `before`.
  bool Wait_For_Change(const std::string& before,
                       std::chrono::milliseconds limit = std::chrono::milliseconds(30000)) const;

  // Until the program in the pane has read what was sent to it: nothing waits in the pane's
  // terminal. Paces input that shows nothing on the screen; tmux may pass keys on a moment after
  // send-keys returns, so this is no proof that they were read.
  bool Wait_Input_Taken(std::chrono::milliseconds limit = std::chrono::milliseconds(30000)) const;

  // Runs a tmux command on this server; its output, and whether tmux said it succeeded.
  bool Run(const std::string& args, std::string* output = nullptr) const;

 private:
  std::string socket_;
  pid_t watcher_ = -1;  // ends the server if the test is killed
  int watch_end_ = -1;
  bool started_ = false;
  std::string failure_;
};

}  // namespace test
