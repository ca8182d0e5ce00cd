/*
 * Checks how terminal key and mouse events, queued with Add, reach the emulated PC in instalments,
 * so that a program polling shift flags or buttons sees one state before the next replaces it.
 * Deliver moves what the machine can take now and leaves the rest for a later call. All but one of
 * the tests call it only by hand, to watch single turns; the one with a KeyReader also lets the
 * reader's waits reach it through FeedHost.
 */
#include "frontend/terminal/input_feed.h"

#include <gtest/gtest.h>

#include "pc/pc_keys.h"
#include "screen/key_reader.h"
#include "screen/text_screen.h"

namespace {

using frontend::terminal::InputFeed;
using frontend::terminal::KeyEvent;
using frontend::terminal::MouseEvent;
using frontend::terminal::Origin;
using Kind = MouseEvent::Kind;
using pc::MouseButton;
namespace k = pc::keys;

// Thrown when a test waits for input that its feed cannot supply, so a wrong expectation ends the
// test instead of looping for ever.
struct NothingToRead {};

// Hands the feed's input over on every wait, as the terminal host does, with time passing.
struct FeedHost : pc::Host {
  InputFeed feed;
  Origin origin;
  int turns = 0;
  void Wait(pc::Machine& machine, std::optional<pc::Duration> deadline, bool for_input) override {
    ++turns;
    const bool delivered = feed.Deliver(machine, origin);
    // Time jumps straight to the deadline, so a timed wait ends without real delay.
    if (deadline) machine.clock().Advance_To(*deadline);
    if (!delivered && for_input) throw NothingToRead{};
  }
};

struct FeedRig {
  FeedHost host;
  // Built from host, so host must stay declared above it: members are initialised in declaration
  // order.
  pc::Machine machine{host};
  FeedRig() { machine.mouse().Install(2); }
};

TEST(TerminalInputFeed, KeysWaitUntilTheShiftFlagsOfEarlierKeysAreRead) {
  FeedRig rig;
  pc::Keyboard& kb = rig.machine.keyboard();
  rig.host.feed.Add(KeyEvent{k::Down, pc::shift::Left_Shift});
  rig.host.feed.Add(KeyEvent{k::Typed('a'), pc::shift::Left_Shift});
  rig.host.feed.Add(KeyEvent{k::Down, 0});
  EXPECT_TRUE(rig.host.feed.Deliver(rig.machine, {}));
  EXPECT_EQ(kb.Shift_Flags(), pc::shift::Left_Shift);
  EXPECT_EQ(kb.Read_Enhanced(), k::Down);
  EXPECT_EQ(kb.Read_Enhanced(), k::Typed('a'));
  EXPECT_TRUE(kb.Empty());  // plain Down was held back while shifted keys were unread
  EXPECT_TRUE(rig.host.feed.Deliver(rig.machine, {}));
  EXPECT_EQ(kb.Shift_Flags(), 0);
  EXPECT_EQ(kb.Read_Enhanced(), k::Down);
}

TEST(TerminalInputFeed, ManyKeysAreNeverLostToTheFullBuffer) {
  FeedRig rig;
  pc::Keyboard& kb = rig.machine.keyboard();
  for (char c = 'a'; c <= 'z'; ++c) rig.host.feed.Add(KeyEvent{k::Typed(c)});
  std::string typed;
  // Reading the keyboard empty makes room for the next turn. The limit of five turns makes a
  // stalled feed fail the comparison below rather than hang.
  for (int turn = 0; turn < 5 && !rig.host.feed.Empty(); ++turn) {
    rig.host.feed.Deliver(rig.machine, {});
    while (auto key = kb.Read_Enhanced()) typed += static_cast<char>(key->character);
  }
  EXPECT_EQ(typed, "abcdefghijklmnopqrstuvwxyz");
}

TEST(TerminalInputFeed, AClickInOneReadIsSeenPressedThenReleased) {
  FeedRig rig;
  pc::Mouse& mouse = rig.machine.mouse();
  rig.host.feed.Add(MouseEvent{Kind::Press, MouseButton::Left, 5, 6});
  rig.host.feed.Add(MouseEvent{Kind::Release, MouseButton::Left, 5, 6});
  rig.host.feed.Add(MouseEvent{Kind::Press, MouseButton::Middle, 5, 6});  // no such button
  // Only the press is applied here; the release waits, so a program that looks at the button
  // between turns can see it down. Cell 5,6 becomes 40,48 at eight units a cell.
  rig.host.feed.Deliver(rig.machine, {});
  EXPECT_TRUE(mouse.Is_Down(MouseButton::Left));
  EXPECT_EQ(mouse.X(), 5 * 8);
  EXPECT_EQ(mouse.Y(), 6 * 8);
  rig.host.feed.Deliver(rig.machine, {});
  EXPECT_FALSE(mouse.Is_Down(MouseButton::Left));
  EXPECT_FALSE(mouse.Is_Down(MouseButton::Middle));
  EXPECT_EQ(mouse.Take_Presses(MouseButton::Left), 1);
  EXPECT_EQ(mouse.Take_Releases(MouseButton::Left), 1);
  // The middle press was taken off the queue and dropped, not left to block later events.
  EXPECT_TRUE(rig.host.feed.Empty());
}

TEST(TerminalInputFeed, ReadKeySeesTerminalMovesAsMovesFromTheCentre) {
  FeedRig rig;
  screen::TextScreen text(rig.machine);
  screen::KeyReader reader(text);
  InputFeed& feed = rig.host.feed;
  rig.host.origin = {10, 2};  // a centred page in a bigger terminal
  feed.Add(MouseEvent{Kind::Move, MouseButton::Left, 70, 3});
  feed.Add(MouseEvent{Kind::Move, MouseButton::Left, 70, 4});
  EXPECT_EQ(reader.Read_Key(), screen::key::Mouse_Down);
  feed.Add(MouseEvent{Kind::Move, MouseButton::Left, 69, 4});
  EXPECT_EQ(reader.Read_Key(), screen::key::Mouse_Left);
  feed.Add(MouseEvent{Kind::Move, MouseButton::Left, 69, 3});
  EXPECT_EQ(reader.Read_Key(), screen::key::Mouse_Up);
  // Two cells at once are one move, as the program reads one move per call.
  feed.Add(MouseEvent{Kind::Move, MouseButton::Left, 71, 3});
  EXPECT_EQ(reader.Read_Key(), screen::key::Mouse_Right);
  // A click anywhere is the button; the pointer goes where the terminal's is, through the offset.
  feed.Add(MouseEvent{Kind::Press, MouseButton::Right, 15, 7});
  feed.Add(MouseEvent{Kind::Release, MouseButton::Right, 15, 7});
  EXPECT_EQ(reader.Read_Key(), screen::key::Mouse_Right_Button);
  EXPECT_EQ(rig.machine.mouse().X(), 5 * 8);  // where the click was, until the next call
  feed.Add(KeyEvent{k::Enter});
  EXPECT_EQ(reader.Read_Key(), screen::key::Enter);
  // Delivered without the reader, the same cell gives column 15 - 10 = 5 and row 7 - 2 = 5, so
  // both coordinates are 40.
  feed.Add(MouseEvent{Kind::Press, MouseButton::Left, 15, 7});
  feed.Deliver(rig.machine, rig.host.origin);
  EXPECT_EQ(rig.machine.mouse().X(), 5 * 8);
  EXPECT_EQ(rig.machine.mouse().Y(), 5 * 8);
}

TEST(TerminalInputFeed, WithoutAMouseDriverOnlyKeysArrive) {
  // No FeedRig here, since its constructor installs the mouse. The press is discarded, and the key
  // queued behind it still arrives in the same call.
  FeedHost host;
  pc::Machine machine(host);
  host.feed.Add(MouseEvent{Kind::Press, MouseButton::Left, 1, 1});
  host.feed.Add(KeyEvent{k::Esc});
  EXPECT_TRUE(host.feed.Deliver(machine, {}));
  EXPECT_FALSE(machine.mouse().Is_Down(MouseButton::Left));
  EXPECT_EQ(machine.keyboard().Read_Enhanced(), k::Esc);
}

}  // namespace
