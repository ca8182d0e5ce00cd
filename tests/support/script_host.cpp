#include "support/script_host.h"

#include "pc/pc_keys.h"

namespace test {

ScriptHost& ScriptHost::Key(pc::KeyWord key, std::uint8_t shift_flags) {
  steps_.push_back(KeyStep{key, shift_flags});
  return *this;
}

ScriptHost& ScriptHost::Keys(std::initializer_list<pc::KeyWord> keys) {
  for (auto k : keys) Key(k);
  return *this;
}

ScriptHost& ScriptHost::Type(std::string_view text) {
  for (char c : text) {
    const auto ch = static_cast<std::uint8_t>(c);
    const bool shifted = pc::keys::Typed_With_Shift(ch);
    Key(pc::keys::Typed(ch), shifted ? pc::shift::Left_Shift : 0);
  }
  return *this;
}

ScriptHost& ScriptHost::Mouse_By(int columns, int rows) {
  steps_.push_back(MouseMove{true, columns, rows});
  return *this;
}

ScriptHost& ScriptHost::Mouse_To(int column, int row) {
  steps_.push_back(MouseMove{false, column - 1, row - 1});
  return *this;
}

ScriptHost& ScriptHost::Mouse_Press(pc::MouseButton button) {
  steps_.push_back(MouseButtonStep{button, true});
  return *this;
}

ScriptHost& ScriptHost::Mouse_Release(pc::MouseButton button) {
  steps_.push_back(MouseButtonStep{button, false});
  return *this;
}

ScriptHost& ScriptHost::Click(pc::MouseButton button) {
  return Mouse_Press(button).Mouse_Release(button);
}

ScriptHost& ScriptHost::Wheel(int notches) {
  steps_.push_back(WheelStep{notches});
  return *this;
}

ScriptHost& ScriptHost::Pause_Ms(long ms) {
  steps_.push_back(Pause{std::chrono::milliseconds(ms)});
  return *this;
}

ScriptHost& ScriptHost::Then(std::function<void()> checkpoint) {
  steps_.push_back(std::move(checkpoint));
  return *this;
}

void ScriptHost::Wait(pc::Machine& machine, std::optional<pc::Duration> deadline, bool for_input) {
  if (!for_input) {
    // A pure delay: time passes, queued input stays queued.
    if (deadline) machine.clock().Advance_To(*deadline);
    return;
  }
  ++input_waits_;
  if (feeder_) feeder_();
  while (!steps_.empty()) {
    Step step = std::move(steps_.front());
    steps_.pop_front();
    if (auto* checkpoint = std::get_if<Checkpoint>(&step)) {
      (*checkpoint)();
      continue;
    }
    constexpr int Cell = pc::Mouse::Pixels_Per_Cell;
    pc::Mouse& mouse = machine.mouse();
    if (auto* k = std::get_if<KeyStep>(&step)) {
      machine.keyboard().Set_Shift_Flags(k->shift_flags);
      machine.keyboard().Push(k->key);
    } else if (auto* m = std::get_if<MouseMove>(&step)) {
      if (m->relative)
        mouse.Move_To(mouse.X() + m->x * Cell, mouse.Y() + m->y * Cell);
      else
        mouse.Move_To(m->x * Cell, m->y * Cell);
    } else if (auto* b = std::get_if<MouseButtonStep>(&step)) {
      if (b->down)
        mouse.Press(b->button);
      else
        mouse.Release(b->button);
    } else if (auto* w = std::get_if<WheelStep>(&step)) {
      mouse.Turn_Wheel(w->notches);
    } else if (auto* p = std::get_if<Pause>(&step)) {
      machine.clock().Advance(p->d);
    }
    return;
  }
  if (deadline) {
    machine.clock().Advance_To(*deadline);
    return;
  }
  throw ScriptExhausted("the program waits for input and the script has nothing left to give");
}

}  // namespace test
