// The program under the soak and the soak's end of its input and output: in an 80x25
// pseudo-terminal, or as a door with the soak as its caller over TCP. Freed memory the address
// sanitizer holds back would look like growth, so its quarantine is kept small.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "door_node.h"
#include "vt_model.h"

namespace bench {

class SoakChild {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~SoakChild();
  SoakChild(const SoakChild&) = delete;
  SoakChild& operator=(const SoakChild&) = delete;

  // Writes as the program reads, reading its output meanwhile; what it has not taken within
  // 5 s is dropped.
  void Send(const std::string& bytes);
  // Reads all output there is; returns the bytes read that show something (more than a bell).
  std::size_t Drain();
  // Waits up to `limit` for output that shows something.
  bool Answers_Within(Clock::duration limit);
  // Reads until nothing has come for `quiet`, as after the program's end, when the last of its
  // output may still be on the way.
  void Drain_Until_Quiet(Clock::duration quiet);

  virtual void Resize(int columns, int rows) = 0;
  // What a check sends first, past the unfinished things the pause before it cannot end.
  virtual std::string Check_Opening() const { return ""; }

  bool Ended();
  int Status() const { return status_; }
  void Signal(int sig);
  pid_t Pid() const { return pid_; }
  long Rss_Kib() const;

  virtual bool Sanitizer_Report() const = 0;
  // What a person would find after the program: anything not given back as it was.
  virtual std::string Unrestored() const = 0;
  virtual const vt::Screen& Screen() const = 0;

 protected:
  SoakChild() = default;
  // Takes output in; returns the bytes of it that show something.
  virtual std::size_t Take(std::string_view out) = 0;

  pid_t pid_ = -1;
  int fd_ = -1;
  bool reading_ = true;

 private:
  bool reaped_ = false;
  int status_ = 0;
};

// In a pseudo-terminal that answers cursor position requests; a sanitizer's report shows in it.
class PtyChild final : public SoakChild {
 public:
  explicit PtyChild(const std::string& program);

  void Resize(int columns, int rows) override;
  bool Sanitizer_Report() const override { return sanitizer_report_; }
  std::string Unrestored() const override;
  const vt::Screen& Screen() const override { return screen_; }

 private:
  std::size_t Take(std::string_view out) override;

  vt::Screen screen_{80, 25};
  std::string tail_;  // the end of the output so far, for reports split between reads
  bool sanitizer_report_ = false;
};

// A door for a caller over TCP whose terminal takes little at a time (a 4 KiB receive buffer,
// the board's end a 16 KiB send buffer); the door's messages, a sanitizer's report among them,
// go to node/error.txt. Output shows something when it changes a cell or moves the cursor: a
// bell is sent with its cell drawn again, which changes nothing.
class DoorChild final : public SoakChild {
 public:
  explicit DoorChild(const std::string& program);
  ~DoorChild() override;

  // The window size as telnet reports it.
  void Resize(int columns, int rows) override;
  // Ends a subnegotiation left open, or is a command of no meaning.
  std::string Check_Opening() const override { return "\xff\xf0"; }
  bool Sanitizer_Report() const override;
  std::string Unrestored() const override;
  const vt::Screen& Screen() const override { return screen_.Screen(); }

  // The caller stops reading, and reads again.
  void Stop_Reading() { reading_ = false; }
  void Read_Again() { reading_ = true; }
  bool Reading() const { return reading_; }
  // The bytes the door's socket holds that the caller has not taken.
  int Unsent_Bytes() const;
  // The caller hangs up.
  void Hang_Up();

 private:
  std::size_t Take(std::string_view out) override;

  DoorListener listener_{1};
  int board_end_ = -1;  // the door's socket, to see whether it takes output
  CallerScreen screen_;
  std::vector<vt::Cell> cells_;  // what the caller saw before the last output
};

}  // namespace bench
