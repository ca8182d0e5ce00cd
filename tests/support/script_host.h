// The scripted front-end: a virtual clock, keys and mouse events queued as a person would give
// them, checkpoints that run when the program next waits for input, and a clear failure when the
// program waits for input with nothing left to read.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "pc/host.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse.h"

namespace test {

// Thrown when the program waits for input and the script is used up.
struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ScriptHost : public pc::Host {
 public:
  // One key as the BIOS stores it, with the shift flags held while it is pressed.
  ScriptHost& Key(pc::KeyWord key, std::uint8_t shift_flags = 0);
  ScriptHost& Keys(std::initializer_list<pc::KeyWord> keys);
  // Each character typed on its key (CP437 text; characters above 127 as if typed on the keypad).
  ScriptHost& Type(std::string_view cp437_text);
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

  void Wait(pc::Machine& machine, std::optional<pc::Duration> deadline, bool for_input) override;

 private:
  struct KeyStep {
    pc::KeyWord key;
    std::uint8_t shift_flags;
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

  std::deque<Step> steps_;
  std::function<void()> feeder_;
  int input_waits_ = 0;
};

}  // namespace test
