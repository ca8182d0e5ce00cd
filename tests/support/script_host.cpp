/*
 * Queues scripted input and gives it out one step per wait for input. The methods that build a
 * script only append to steps_ and return the host so that calls chain; nothing happens until the
 * program waits. The public Wait notes the kind of wait and hands control to loop_, for which this
 * class is both the port and the waiter. The private Wait then takes a step, Take_Step turns it
 * into events in arrived_ or into virtual time, and Take_Input empties arrived_ into the feed.
 */
#include "support/script_host.h"

#include <algorithm>

#include "pc/pc_keys.h"

namespace test {

namespace core = frontend::core;

namespace {
core::KeyEvent Typed_Key(char c) {
  // A plain char may be signed; the cast keeps codes above 127 from turning negative before the
  // lookup.
  const auto ch = static_cast<std::uint8_t>(c);
  const bool shifted = pc::keys::Typed_With_Shift(ch);
  return {pc::keys::Typed(ch), shifted ? pc::shift::Left_Shift : std::uint8_t{0}};
}
}  // namespace

ScriptHost& ScriptHost::Key(pc::KeyWord key, std::uint8_t shift_flags) {
  steps_.push_back(KeyStep{{core::KeyEvent{key, shift_flags}}});
  return *this;
}

ScriptHost& ScriptHost::Keys(std::initializer_list<pc::KeyWord> keys) {
  for (auto k : keys) Key(k);
  return *this;
}

ScriptHost& ScriptHost::Type(std::string_view text) {
  // One step per character, so "abc" lasts for three waits, where Type_Ahead spends one on all of
  // it.
  for (char c : text) steps_.push_back(KeyStep{{Typed_Key(c)}});
  return *this;
}

ScriptHost& ScriptHost::Type_Ahead(std::string_view text) {
  KeyStep step;
  for (char c : text) step.keys.push_back(Typed_Key(c));
  steps_.push_back(std::move(step));
  return *this;
}

ScriptHost& ScriptHost::Mouse_By(int columns, int rows) {
  // Kept relative until Take_Step, as only then is it known where earlier steps have left the
  // pointer.
  steps_.push_back(MouseMove{true, columns, rows});
  return *this;
}

ScriptHost& ScriptHost::Mouse_To(int column, int row) {
  // Callers count cells from 1 and the pointer from 0: Mouse_To(1, 1) is stored as 0, 0.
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
  // The waiter's Wait is given only a time, so the kind of wait must be stored before the loop
  // runs.
  for_input_ = for_input;
  if (for_input) ++input_waits_;
  loop_.Wait(machine, deadline, for_input);
}

void ScriptHost::Present(pc::Machine& machine, pc::Duration now, bool for_input) {
  (void)now;
  (void)for_input;
  // Kept for the private Wait, which has no machine to ask.
  machine_now_ = machine.clock().Now();
}

void ScriptHost::Take_Input(pc::Duration now, core::InputFeed& feed) {
  (void)now;
  for (const core::InputEvent& event : arrived_) feed.Add(event);
  arrived_.clear();
}

void ScriptHost::Wait(std::optional<pc::Duration> until) {
  // The host wakes when the machine thinks it does: brief delays the loop let run ahead of the
  // host's time are not paid for again by the next step.
  clock_.Advance_To(machine_now_);
  if (for_input_) {
    // Runs before the queue is looked at, so a feeder can refill an empty script and keep it from
    // counting as exhausted.
    if (feeder_) feeder_();
    while (!steps_.empty()) {
      // Off the queue before it runs: inside the last checkpoint Finished() is already true, and
      // steps the checkpoint adds are met by this same loop.
      Step step = std::move(steps_.front());
      steps_.pop_front();
      if (auto* checkpoint = std::get_if<Checkpoint>(&step)) {
        (*checkpoint)();
        continue;
      }
      Take_Step(step);
      // Leaves without going on to `until`, so a step taken early does not cost the whole
      // deadline.
      return;
    }
  }
  // With no deadline and no step left nothing could ever end this wait, so it throws rather than
  // hang the test.
  if (!until) {
    throw ScriptExhausted(
        for_input_ ? "the program waits for input and the script has nothing left to give"
                   : "the program waits without end for nothing");
  }
  clock_.Advance_To(*until);
}

void ScriptHost::Report_Mouse(const core::MouseEvent& event) {
  using Kind = core::MouseEvent::Kind;
  // The first report says where the pointer is before it moves, as a terminal's would, so that
  // the first move is a move and not where the feed starts measuring from.
  if (!pointer_reported_ && event.kind == Kind::Move)
    arrived_.push_back(
        core::MouseEvent{Kind::Move, pc::MouseButton::Left, pointer_column_, pointer_row_});
  // Any kind of report counts as the first: after an opening press, the next move goes out without
  // the extra one.
  pointer_reported_ = true;
  pointer_column_ = event.column;
  pointer_row_ = event.row;
  arrived_.push_back(event);
}

void ScriptHost::Take_Step(Step& step) {
  using Kind = core::MouseEvent::Kind;
  if (auto* k = std::get_if<KeyStep>(&step)) {
    for (const core::KeyEvent& key : k->keys) arrived_.push_back(key);
  } else if (auto* m = std::get_if<MouseMove>(&step)) {
    // From column 40, Mouse_By(-50, 0) gives -10, which the clamp below makes 0. The clamped cell
    // is what Report_Mouse stores, so the next relative move starts from the edge.
    const int column = m->relative ? pointer_column_ + m->x : m->x;
    const int row = m->relative ? pointer_row_ + m->y : m->y;
    Report_Mouse({Kind::Move, pc::MouseButton::Left, std::clamp(column, 0, pc::Video::Columns - 1),
                  std::clamp(row, 0, pc::Video::Rows - 1)});
  } else if (auto* b = std::get_if<MouseButtonStep>(&step)) {
    Report_Mouse({b->down ? Kind::Press : Kind::Release, b->button, pointer_column_, pointer_row_});
  } else if (auto* w = std::get_if<WheelStep>(&step)) {
    Report_Mouse(core::Wheel_Turned(w->notches, pointer_column_, pointer_row_));
  } else if (auto* p = std::get_if<Pause>(&step)) {
    // No event arrives, yet the pause uses up this wait's step.
    clock_.Advance(p->d);
  }
}

}  // namespace test
