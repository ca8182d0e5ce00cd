// The scripted front-end: a virtual clock, keys and mouse events queued as a person would give
// them, checkpoints that run when the program next waits for input, and a clear failure when the
// program waits for input with nothing left to read. It is a port on the host loop every other
// front-end runs on, so what it gives goes through the same input feed and the same rules; its
// clock is virtual and its waiter skips ahead to the time asked, so no real time passes.
//
// Each time the program waits for input and nothing is there, the script takes its next step:
// a key, a mouse report or a pause (checkpoints before it run as they come). The mouse is a
// terminal's: the pointer is at a cell of the page, starting at the driver's own start (40, 12),
// and its reports reach the driver as the feed hands them over.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "frontend/core/loop/host_clock.h"
#include "frontend/core/loop/host_events.h"
#include "frontend/core/loop/host_loop.h"
#include "pc/host.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse.h"

namespace test {

// Thrown when the program waits for input and the script is used up.
struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ScriptHost : public pc::Host,
                   private frontend::core::HostPort,
                   private frontend::core::Waiter {
 public:
  explicit ScriptHost(std::size_t typed_ahead = frontend::core::HostLoop::Typed_Ahead)
      : loop_(clock_, *this, *this, typed_ahead) {}
  ScriptHost(const ScriptHost&) = delete;
  ScriptHost& operator=(const ScriptHost&) = delete;

  // One key as the BIOS stores it, with the shift flags held while it is pressed.
  ScriptHost& Key(pc::KeyWord key, std::uint8_t shift_flags = 0);
  ScriptHost& Keys(std::initializer_list<pc::KeyWord> keys);
  // Each character typed on its key (CP437 text; characters above 127 as if typed on the keypad).
  ScriptHost& Type(std::string_view cp437_text);
  // All the keys of `cp437_text` at once, in one step, as a paste or a fast typist gives them:
  // what the program has not read yet waits in the feed, up to the keys typed ahead.
  ScriptHost& Type_Ahead(std::string_view cp437_text);
  // Moves the pointer by whole cells from wherever it is when this step is reached.
  ScriptHost& Mouse_By(int columns, int rows);
  // Moves the pointer to a cell (1-based).
  ScriptHost& Mouse_To(int column, int row);
  ScriptHost& Mouse_Press(pc::MouseButton button);
  ScriptHost& Mouse_Release(pc::MouseButton button);
  // Press now, release at the next wait for input.
  ScriptHost& Click(pc::MouseButton button);
  // Turns the wheel where the pointer is: negative notches up (away from the user), positive down.
  ScriptHost& Wheel(int notches);
  // Time passing with no input.
  ScriptHost& Pause_Ms(long ms);
  // Runs when the program next waits for input, before any later step.
  ScriptHost& Then(std::function<void()> checkpoint);
  // Runs at every wait for input, before a step is taken; it may add steps. A driver that
  // decides each step from what the program shows uses it.
  void Set_Feeder(std::function<void()> feeder) { feeder_ = std::move(feeder); }

  bool Finished() const { return steps_.empty(); }
  // How many times the program waited for input (each wait takes at most one input step).
  int Input_Waits() const { return input_waits_; }

  // The host's time: the machine's clock never runs behind it.
  pc::Duration Now() const { return clock_.Now(); }

  void Wait(pc::Machine& machine, std::optional<pc::Duration> deadline, bool for_input) override;

 private:
  struct KeyStep {
    std::vector<frontend::core::KeyEvent> keys;
  };
  struct MouseMove {
    bool relative;
    int x, y;  // cells
  };
  struct MouseButtonStep {
    pc::MouseButton button;
    bool down;
  };
  struct WheelStep {
    int notches;
  };
  struct Pause {
    pc::Duration d;
  };
  using Checkpoint = std::function<void()>;
  using Step = std::variant<KeyStep, MouseMove, MouseButtonStep, WheelStep, Pause, Checkpoint>;

  // The loop's turn.
  void Take_Speaker(pc::Machine& machine) override { (void)machine; }
  void Present(pc::Machine& machine, pc::Duration now, bool for_input) override;
  void Take_Input(pc::Duration now, frontend::core::InputFeed& feed) override;
  // Nothing can arrive but the script's next step: takes it, or skips ahead to `until`.
  void Wait(std::optional<pc::Duration> until) override;
  void Take_Step(Step& step);
  void Report_Mouse(const frontend::core::MouseEvent& event);

  frontend::core::ManualClock clock_;
  frontend::core::HostLoop loop_;
  std::deque<Step> steps_;
  std::function<void()> feeder_;
  int input_waits_ = 0;
  bool for_input_ = false;
  pc::Duration machine_now_{0};
  std::vector<frontend::core::InputEvent> arrived_;
  int pointer_column_ = 40;  // the terminal's pointer, in page cells
  int pointer_row_ = 12;
  bool pointer_reported_ = false;
};

}  // namespace test
