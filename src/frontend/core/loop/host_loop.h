// The one loop every front-end runs the PC in. The program waits through it for everything (a
// key, a delay, an empty counting loop), and it is the only place that moves the machine's clock,
// shows the page, hands over input and blocks. A front-end gives it three things: a clock, a
// way to wait, and a port that knows how to read, show and sound on that front-end. With a
// virtual clock and waiter it runs in tests without any real time passing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "frontend/core/loop/input_feed.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace frontend::core {

// The host's time since the front-end started.
class HostClock {
 public:
  virtual ~HostClock() = default;
  virtual pc::Duration Now() const = 0;
};

// Blocks until input may have arrived or `until` (host time; none: no limit) has passed.
class Waiter {
 public:
  virtual ~Waiter() = default;
  virtual void Wait(std::optional<pc::Duration> until) = 0;
};

// What one front-end does in a turn of the loop. Every call may end the program
// (`pc::End_Program`), for a hang-up, a closed window or the end of a caller's time.
class HostPort {
 public:
  virtual ~HostPort() = default;
  // First in every turn: what must be seen to before anything is shown (signals, the session).
  virtual void Begin_Turn(pc::Machine& machine, pc::Duration now) {
    (void)machine;
    (void)now;
  }
  // The speaker's edges since the last turn, to a sound device or a bell.
  virtual void Take_Speaker(pc::Machine& machine) = 0;
  // Shows what changed. `for_input`: the program waits for the user, not in a delay.
  virtual void Present(pc::Machine& machine, pc::Duration now, bool for_input) = 0;
  // While the page cannot be seen (a terminal too small for it), input is not handed over and
  // the program's deadlines do not pass: it waits until it can be seen again.
  virtual bool Page_Shown() const { return true; }
  virtual Origin Page_Origin() const { return {}; }
  // The latest host time the port needs its next turn by, though nothing arrives: a blink, the
  // end of an Esc's sequence, sound to top up, the end of the session.
  virtual std::optional<pc::Duration> Next_Turn(const pc::Machine& machine,
                                                pc::Duration now) const {
    (void)machine;
    (void)now;
    return std::nullopt;
  }
  // Whether the speaker's edges may be heard in their time (a sound device plays them, or one is
  // still being looked for). While they cannot be, brief delays run ahead of the host's clock as
  // far as they go, and the host wakes only for the pictures, each at its time.
  virtual bool Hears_Speaker() const { return true; }
  // After every wait: reads what came and adds it to `feed`.
  virtual void Take_Input(pc::Duration now, InputFeed& feed) = 0;
};

// The earlier of two optional times.
std::optional<pc::Duration> Earliest(std::optional<pc::Duration> a, std::optional<pc::Duration> b);

class HostLoop : public pc::Host {
 public:
  // How far the machine's clock may run ahead of the host's in brief delays (an empty counting
  // loop between two speaker toggles). The speaker's edges are stamped on the machine's clock and
  // sound at those times whenever they are handed over, so a sweep of thousands of toggles needs
  // a wake-up per this much time, not one per toggle. Longer delays take their real time.
  static constexpr pc::Duration Run_Ahead = std::chrono::milliseconds(20);
  static constexpr pc::Duration Brief_Delay = std::chrono::milliseconds(2);
  // Keys typed ahead of the program, beyond the BIOS's own 15, whether they come key by key or all
  // at once (a paste of 143 keys arrives whole). A person types ahead no more than a paste, and a
  // key can cost the program time (a full field beeps for 150 ms per key): a flood must not keep
  // it busy for minutes, on a terminal or from a caller.
  static constexpr std::size_t Typed_Ahead = 128;

  HostLoop(const HostClock& clock, Waiter& waiter, HostPort& port,
           std::size_t typed_ahead = Typed_Ahead)
      : clock_(clock), waiter_(waiter), port_(port), feed_(typed_ahead) {}

  void Wait(pc::Machine& machine, std::optional<pc::Duration> deadline, bool for_input) override;
  // A turn without a wait, at most once per `Answer_Every`: what has come (a signal, a hang-up,
  // input) is taken as in any turn, and the page is left as it is.
  void Keep_Answering(pc::Machine& machine) override;
  static constexpr pc::Duration Answer_Every = std::chrono::milliseconds(10);

  InputFeed& Feed() { return feed_; }

 private:
  const HostClock& clock_;
  Waiter& waiter_;
  HostPort& port_;
  InputFeed feed_;
  std::optional<pc::Duration> answered_;  // when Keep_Answering last took a turn
  std::uint64_t presented_ = 0;           // the page's generation last presented
};

}  // namespace frontend::core
