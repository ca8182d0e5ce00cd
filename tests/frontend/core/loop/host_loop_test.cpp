// The one host loop on virtual time: when it waits, how far the machine's clock runs ahead, when
// input is handed over. A port and a waiter of the test's own stand in for a front-end.
#include "frontend/core/loop/host_loop.h"

#include <gtest/gtest.h>

#include <vector>

#include "frontend/core/loop/host_clock.h"
#include "pc/pc_keys.h"
#include "shell/speaker_sweep.h"

namespace {

using namespace std::chrono_literals;
using frontend::core::HostLoop;
using frontend::core::InputFeed;
using frontend::core::KeyEvent;

// Passes the time asked for at once, and notes each wait. With `late`, it wakes that much after
// the time asked, as a busy host does.
class SkippingWaiter : public frontend::core::Waiter {
 public:
  explicit SkippingWaiter(frontend::core::ManualClock& clock) : clock_(clock) {}
  void Wait(std::optional<pc::Duration> until) override {
    waits.push_back(until);
    if (!until) throw std::logic_error("waits for ever");
    clock_.Advance_To(*until + late);
  }
  std::vector<std::optional<pc::Duration>> waits;
  pc::Duration late{0};

 private:
  frontend::core::ManualClock& clock_;
};

// Keys that arrive at given host times; a page that can be hidden.
class ScriptedPort : public frontend::core::HostPort {
 public:
  void Begin_Turn(pc::Machine&, pc::Duration) override { ++turns; }
  void Take_Speaker(pc::Machine& machine) override {
    for (const pc::Speaker::Edge& e : machine.speaker().Take_Edges()) edges.push_back(e);
  }
  void Present(pc::Machine& machine, pc::Duration now, bool) override {
    ++presents;
    if (machine.video().Generation() != generation) pictures.push_back(now);
    generation = machine.video().Generation();
  }
  bool Page_Shown() const override { return shown; }
  bool Hears_Speaker() const override { return heard; }
  std::optional<pc::Duration> Next_Turn(const pc::Machine&, pc::Duration now) const override {
    for (const auto& [at, key] : keys)
      if (at > now) return at;
    return std::nullopt;
  }
  void Take_Input(pc::Duration now, InputFeed& feed) override {
    while (!keys.empty() && keys.front().first <= now) {
      feed.Add(KeyEvent{keys.front().second});
      keys.erase(keys.begin());
    }
  }
  std::vector<std::pair<pc::Duration, pc::KeyWord>> keys;
  std::vector<pc::Speaker::Edge> edges;
  bool shown = true;
  bool heard = true;
  std::uint64_t generation = 0;
  std::vector<pc::Duration> pictures;  // the host's time each new picture was shown at
  int presents = 0;
  int turns = 0;
};

struct LoopRig {
  frontend::core::ManualClock clock;
  SkippingWaiter waiter{clock};
  ScriptedPort port;
  HostLoop loop{clock, waiter, port};
  pc::Machine machine{loop};
};

TEST(HostLoop, ASweepRunsAheadAndWakesOncePerRunAheadWithItsEdgesOnTime) {
  LoopRig rig;
  // 400 to 100 counts twice over: about 1,500 toggles in 0.6 s.
  shell::Speaker_Sweep(rig.machine, 400, 100, 2);
  const pc::Duration length = rig.machine.clock().Now();
  ASSERT_GT(rig.port.edges.size(), 1000u);
  EXPECT_LE(rig.waiter.waits.size(), static_cast<std::size_t>(length / HostLoop::Run_Ahead) + 2);
  // The machine never gets further ahead of the host than the run-ahead.
  EXPECT_LE(rig.machine.clock().Now() - rig.clock.Now(), HostLoop::Run_Ahead);
  // Each edge keeps the time its counting gave it: steps of whole counts.
  for (std::size_t i = 1; i < rig.port.edges.size(); ++i) {
    const pc::Duration step = rig.port.edges[i].at - rig.port.edges[i - 1].at;
    EXPECT_EQ(step % pc::Machine::Count_Loop_Time, pc::Duration{0}) << i;
  }
}

// With nothing to hear the speaker's toggles, a sweep costs no wake-up at all; the picture
// drawn after it still shows at its time on the machine's clock, not before.
TEST(HostLoop, UnheardASweepRunsAheadAndTheNextPictureWaitsForItsTime) {
  LoopRig rig;
  rig.port.heard = false;
  shell::Speaker_Sweep(rig.machine, 400, 100, 2);
  ASSERT_GT(rig.port.edges.size(), 1000u);
  EXPECT_TRUE(rig.waiter.waits.empty());
  const pc::Duration swept = rig.machine.clock().Now();
  EXPECT_GT(swept - rig.clock.Now(), 250ms);  // the whole sweep ahead of the host
  rig.machine.video().Put_Cell(0, 0, 'A', 0x07);
  rig.machine.Delay(100us);  // a brief delay, as between two toggles
  ASSERT_FALSE(rig.port.pictures.empty());
  EXPECT_GE(rig.port.pictures.back(), swept);
  EXPECT_LE(rig.waiter.waits.size(), 1u);
}

TEST(HostLoop, ALongDelayWaitsForItsWholeTimeAndKeepsInputQueued) {
  LoopRig rig;
  rig.port.keys = {{100ms, pc::keys::Enter}};
  rig.machine.Delay(1500ms);
  EXPECT_EQ(rig.clock.Now(), 1500ms);
  EXPECT_EQ(rig.machine.clock().Now(), 1500ms);
  // The key came during the delay and waits for the program to read it.
  EXPECT_EQ(rig.machine.keyboard().Read_Enhanced(), pc::keys::Enter);
}

TEST(HostLoop, ADelayTheHostWakesLateFromEndsAtItsDeadlineAndTheClockCatchesUpAfter) {
  LoopRig rig;
  rig.waiter.late = 30ms;
  // Each delay ends on the machine's clock exactly when it should, so that one after another
  // they keep their lengths (the speaker's timing) however late the host wakes.
  rig.machine.Delay(100ms);
  EXPECT_EQ(rig.machine.clock().Now(), 100ms);
  EXPECT_EQ(rig.clock.Now(), 130ms);
  rig.machine.Delay(100ms);
  EXPECT_EQ(rig.machine.clock().Now(), 200ms);
  // A brief one within the run-ahead ends at once, still on time.
  rig.machine.Delay(HostLoop::Brief_Delay);
  EXPECT_EQ(rig.machine.clock().Now(), 200ms + HostLoop::Brief_Delay);
  // The next wait for input catches the machine's clock up with the host's.
  rig.machine.Wait_For_Input(300ms);
  EXPECT_EQ(rig.machine.clock().Now(), rig.clock.Now());
  EXPECT_EQ(rig.clock.Now(), 330ms);
}

TEST(HostLoop, AWaitForInputEndsWithTheKeyOrItsDeadline) {
  LoopRig rig;
  rig.port.keys = {{300ms, pc::keys::Esc}};
  rig.machine.Wait_For_Input(200ms);
  EXPECT_EQ(rig.clock.Now(), 200ms);
  EXPECT_FALSE(rig.machine.keyboard().Read_Enhanced());
  rig.machine.Wait_For_Input(10s);
  EXPECT_EQ(rig.clock.Now(), 300ms);
  EXPECT_EQ(rig.machine.keyboard().Read_Enhanced(), pc::keys::Esc);
}

TEST(HostLoop, WhileThePageIsHiddenNeitherKeysNorDeadlinesReachTheProgram) {
  LoopRig rig;
  rig.port.shown = false;
  rig.port.keys = {{50ms, pc::keys::Down}};
  // Nothing ends the wait but the port: hidden, the program's deadline does not count, and the
  // key waits; the test's waiter throws when nothing more can come.
  EXPECT_THROW(rig.machine.Wait_For_Input(100ms), std::logic_error);
  EXPECT_EQ(rig.clock.Now(), 50ms);
  EXPECT_FALSE(rig.machine.keyboard().Read_Enhanced());
  rig.port.shown = true;
  rig.machine.Wait_For_Input(100ms);
  EXPECT_EQ(rig.machine.keyboard().Read_Enhanced(), pc::keys::Down);
}

// Long work that does not wait asks the host to keep answering: a turn without a wait, taking
// what came but showing nothing, and no more than one per Answer_Every however often it asks.
TEST(HostLoop, KeepingAnsweringTakesATurnWithoutWaitingAtMostOncePerInterval) {
  LoopRig rig;
  rig.port.keys = {{0ms, pc::keys::Enter}, {15ms, pc::keys::Esc}};
  for (int i = 0; i < 100; ++i) rig.machine.Keep_Answering();
  EXPECT_EQ(rig.port.turns, 1);
  ASSERT_EQ(rig.waiter.waits.size(), 1u);
  EXPECT_EQ(rig.waiter.waits[0], 0ms);  // over at once
  EXPECT_EQ(rig.port.presents, 0);
  EXPECT_FALSE(rig.machine.keyboard().Read_Enhanced());  // taken, but held for the next wait
  rig.clock.Advance_To(HostLoop::Answer_Every - 1ms);
  rig.machine.Keep_Answering();
  EXPECT_EQ(rig.port.turns, 1);
  rig.clock.Advance_To(20ms);
  rig.machine.Keep_Answering();
  EXPECT_EQ(rig.port.turns, 2);
  EXPECT_TRUE(rig.port.keys.empty());
  rig.machine.Wait_For_Input(1s);
  EXPECT_EQ(rig.machine.keyboard().Read_Enhanced(), pc::keys::Enter);
  EXPECT_EQ(rig.machine.keyboard().Read_Enhanced(), pc::keys::Esc);
}

}  // namespace
