#include "frontend/core/loop/input_feed.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "frontend/core/ansi/key_decoder.h"
#include "info/input_events.h"
#include "pc/pc_keys.h"
#include "screen/key_reader.h"
#include "screen/text_screen.h"

namespace {

using frontend::core::InputEvent;
using frontend::core::InputFeed;
using frontend::core::KeyDecoder;
using frontend::core::KeyEvent;
using frontend::core::MouseEvent;
using frontend::core::Origin;
using Kind = MouseEvent::Kind;
using pc::MouseButton;
namespace k = pc::keys;

struct NothingToRead {};

// Hands the feed's input over on every wait, as the terminal host does, with time passing.
// Input in `later` arrives one event per wait, as a person types it.
struct FeedHost : pc::Host {
  InputFeed feed;
  Origin origin;
  int turns = 0;
  std::deque<InputEvent> later;
  void Wait(pc::Machine& machine, std::optional<pc::Duration> deadline, bool for_input) override {
    ++turns;
    if (deadline) machine.clock().Advance_To(*deadline);
    for (;;) {
      if (!later.empty()) {
        feed.Add(later.front());
        later.pop_front();
      }
      if (feed.Deliver(machine, origin) || !for_input) return;
      if (later.empty()) throw NothingToRead{};
    }
  }
};

struct FeedRig {
  FeedHost host;
  pc::Machine machine{host};
  FeedRig() { machine.mouse().Install(2); }
};

// Bytes from the terminal, decoded as the terminal host decodes them.
std::vector<InputEvent> Decoded(std::string_view bytes) {
  KeyDecoder decoder(true);
  std::vector<InputEvent> events;
  decoder.Feed(bytes, pc::Duration{0}, events);
  decoder.Expire(std::chrono::seconds(1), events);
  return events;
}

// Reads codes until `wanted` comes; fails if the program would wait for input that never comes.
std::vector<screen::KeyCode> Read_Until(screen::KeyReader& reader, screen::KeyCode wanted,
                                        int limit) {
  std::vector<screen::KeyCode> codes;
  try {
    while (static_cast<int>(codes.size()) < limit) {
      codes.push_back(reader.Read_Key());
      if (codes.back() == wanted) return codes;
    }
    ADD_FAILURE() << "no answer after " << limit << " codes";
  } catch (const NothingToRead&) {
    ADD_FAILURE() << "waits for input that never comes, after " << codes.size() << " codes";
  }
  return codes;
}

TEST(TerminalInputFeed, AReleaseIsNeverHeldBehindKeys) {
  const std::string press = "\x1b[<0;10;10M", release = "\x1b[<0;10;10m";
  const std::string sixteen = "abcdefghijklmnop", many(31, 'x');
  struct Case {
    std::string bytes;
    bool slowly;  // one event per wait, after the program has seen the button down
  };
  const Case cases[] = {
      {press + "aAa" + release, false},
      {press + "aAa" + release, true},
      {press + "\x1b[B\x1b[Z\x1b[B" + release, true},
      {press + sixteen + release, true},
      {press + many + release, false},
      // Pieces of hostile input: presses among keys, then a release at last.
      {"\x1b[<Ma@\x01" + release, true},
      {"\x1b[<M0\"a" + release, true},
      {"~\x1b[<M1~" + release, false},
      {"\x1b\x1b[<MX\x1b" + release, true},
  };
  for (const Case& c : cases) {
    FeedRig rig;
    screen::TextScreen text(rig.machine);
    screen::KeyReader reader(text, rig.machine);
    std::vector<InputEvent> events = Decoded(c.bytes + "\x1bOP");  // F1 must be answered
    if (c.slowly) {
      rig.host.later.assign(events.begin(), events.end());
    } else {
      for (const InputEvent& e : events) rig.host.feed.Add(e);
    }
    const auto codes = Read_Until(reader, screen::key::F1, 64);
    EXPECT_FALSE(codes.empty() || codes.back() != screen::key::F1) << c.bytes;
    EXPECT_NE(std::find(codes.begin(), codes.end(), screen::key::Mouse_Left_Button), codes.end())
        << c.bytes;
  }
}

// Any mix of presses, releases and keys: once the buttons are let go, every key typed is read in
// its order and the next key is answered.
TEST(TerminalInputFeed, ThePcAnswersTheNextKeyWhateverTheMouseDid) {
  std::mt19937 random(1234);
  const pc::KeyWord keys[] = {k::Typed('a'), k::Typed('A'), k::Down, k::Ctrl('b'), k::Alt('x')};
  const std::uint8_t flags[] = {0, pc::shift::Left_Shift, 0, pc::shift::Ctrl, pc::shift::Alt};
  for (int trial = 0; trial < 300; ++trial) {
    FeedRig rig;
    screen::TextScreen text(rig.machine);
    screen::KeyReader reader(text, rig.machine);
    std::vector<screen::KeyCode> typed;
    const int events = std::uniform_int_distribution<int>(1, 80)(random);
    for (int i = 0; i < events; ++i) {
      const int what = std::uniform_int_distribution<int>(0, 9)(random);
      const auto button = what % 2 ? MouseButton::Left : MouseButton::Right;
      const int column = std::uniform_int_distribution<int>(0, 79)(random);
      if (what < 2) {
        rig.host.feed.Add(MouseEvent{Kind::Press, button, column, 3});
      } else if (what < 4) {
        rig.host.feed.Add(MouseEvent{Kind::Release, button, column, 3});
      } else {
        const int n = what - 4 < 5 ? what - 4 : 0;
        rig.host.feed.Add(KeyEvent{keys[n], flags[n]});
        typed.push_back(n == 2   ? screen::key::Down
                        : n == 4 ? screen::key::Alt_X
                                 : keys[n].character);
      }
    }
    rig.host.feed.Add(MouseEvent{Kind::Release, MouseButton::Left, 0, 0});
    rig.host.feed.Add(MouseEvent{Kind::Release, MouseButton::Right, 0, 0});
    rig.host.feed.Add(KeyEvent{k::F(1)});
    typed.push_back(screen::key::F1);
    const auto codes = Read_Until(reader, screen::key::F1, 4 * events + 8);
    std::vector<screen::KeyCode> keys_read;
    for (screen::KeyCode c : codes) {
      if (c < screen::key::Mouse_Up || c > screen::key::Mouse_Left_Button) keys_read.push_back(c);
    }
    ASSERT_EQ(keys_read, typed) << "trial " << trial;
  }
}

TEST(TerminalInputFeed, AFloodIsKeptBoundedAndDroppedKeysBeep) {
  FeedRig rig;
  InputFeed& feed = rig.host.feed;
  pc::Keyboard& kb = rig.machine.keyboard();
  const std::size_t flood = InputFeed::Default_Key_Capacity + 100;
  for (std::size_t i = 0; i < flood; ++i) feed.Add(KeyEvent{k::Typed('x')});
  feed.Add(MouseEvent{Kind::Press, MouseButton::Left, 1, 1});
  for (int i = 0; i < 10000; ++i) {
    feed.Add(MouseEvent{Kind::Move, MouseButton::Left, i % 80, 1});
    feed.Add(MouseEvent{Kind::Press, MouseButton::Right, 2, 2});
    feed.Add(MouseEvent{Kind::Release, MouseButton::Right, 2, 2});
  }
  feed.Add(MouseEvent{Kind::Release, MouseButton::Left, 1, 1});
  EXPECT_LE(feed.Waiting(), InputFeed::Default_Key_Capacity + pc::Keyboard::Buffer_Capacity +
                                InputFeed::Mouse_Capacity + 3);
  feed.Deliver(rig.machine, {});
  EXPECT_EQ(kb.Size(), pc::Keyboard::Buffer_Capacity);
  // The keys that found everything full: the BIOS buffer's and the feed's.
  EXPECT_EQ(kb.Full_Beeps(), 100u - pc::Keyboard::Buffer_Capacity);
  // The left button's release came last, behind a full queue of moves: it still arrives.
  for (int turn = 0; turn < 1000 && rig.machine.mouse().Is_Down(MouseButton::Left); ++turn)
    feed.Deliver(rig.machine, {});
  EXPECT_FALSE(rig.machine.mouse().Is_Down(MouseButton::Left));
  EXPECT_FALSE(rig.machine.mouse().Is_Down(MouseButton::Right));
}

// However a paste of keys arrives, the program gets the same ones: the BIOS buffer's 15 and the
// feed's own number beyond them, and the rest beep.
TEST(TerminalInputFeed, APasteKeepsTheSameKeysWhetherItComesAtOnceOrKeyByKey) {
  constexpr std::size_t held = 4, room = held + pc::Keyboard::Buffer_Capacity, paste = room + 5;
  for (const bool at_once : {true, false}) {
    FeedRig rig;
    InputFeed feed(held);
    pc::Keyboard& kb = rig.machine.keyboard();
    for (std::size_t i = 0; i < paste; ++i) {
      feed.Add(KeyEvent{k::Typed(static_cast<char>('a' + i))});
      if (!at_once) feed.Deliver(rig.machine, {});
    }
    feed.Deliver(rig.machine, {});
    EXPECT_EQ(kb.Full_Beeps(), paste - room) << at_once;
    std::string typed;
    for (int turn = 0; turn < 10; ++turn) {
      while (auto key = kb.Read_Enhanced()) typed += static_cast<char>(key->character);
      feed.Deliver(rig.machine, {});
    }
    std::string first(room, ' ');
    for (std::size_t i = 0; i < room; ++i) first[i] = static_cast<char>('a' + i);
    EXPECT_EQ(typed, first) << at_once;  // the first keys of the paste, in order
  }
}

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
  rig.host.feed.Deliver(rig.machine, {});
  EXPECT_TRUE(mouse.Is_Down(MouseButton::Left));
  EXPECT_EQ(mouse.X(), 5 * 8);
  EXPECT_EQ(mouse.Y(), 6 * 8);
  rig.host.feed.Deliver(rig.machine, {});
  EXPECT_FALSE(mouse.Is_Down(MouseButton::Left));
  EXPECT_FALSE(mouse.Is_Down(MouseButton::Middle));
  EXPECT_EQ(mouse.Take_Presses(MouseButton::Left), 1);
  EXPECT_EQ(mouse.Take_Releases(MouseButton::Left), 1);
  EXPECT_TRUE(rig.host.feed.Empty());
}

TEST(TerminalInputFeed, ReadKeySeesTerminalMovesAsMovesFromTheCentre) {
  FeedRig rig;
  screen::TextScreen text(rig.machine);
  screen::KeyReader reader(text, rig.machine);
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
  feed.Add(MouseEvent{Kind::Press, MouseButton::Left, 15, 7});
  feed.Deliver(rig.machine, rig.host.origin);
  EXPECT_EQ(rig.machine.mouse().X(), 5 * 8);
  EXPECT_EQ(rig.machine.mouse().Y(), 5 * 8);
}

TEST(TerminalInputFeed, TwoMovesInOneReadReachTheDriverOnTwoTurns) {
  FeedRig rig;
  InputFeed& feed = rig.host.feed;
  feed.Add(MouseEvent{Kind::Press, MouseButton::Left, 10, 5});
  feed.Add(MouseEvent{Kind::Release, MouseButton::Left, 10, 5});
  while (feed.Deliver(rig.machine, {})) {
  }
  ASSERT_EQ(rig.machine.mouse().X(), 10 * 8);
  // The terminal reports two moves in one read: the PC sees one per turn, as its driver did.
  for (const InputEvent& e : Decoded("\x1b[<35;13;6M\x1b[<35;15;6M")) feed.Add(e);
  ASSERT_TRUE(feed.Deliver(rig.machine, {}));
  EXPECT_EQ(rig.machine.mouse().X(), 12 * 8);
  EXPECT_EQ(feed.Waiting(), 1u);
  ASSERT_TRUE(feed.Deliver(rig.machine, {}));
  EXPECT_EQ(rig.machine.mouse().X(), 14 * 8);
  EXPECT_TRUE(feed.Empty());
}

TEST(TerminalInputFeed, WithoutAMouseDriverOnlyKeysArrive) {
  FeedHost host;
  pc::Machine machine(host);
  host.feed.Add(MouseEvent{Kind::Press, MouseButton::Left, 1, 1});
  host.feed.Add(frontend::core::Wheel_Turned(2, 1, 1));
  host.feed.Add(KeyEvent{k::Esc});
  EXPECT_TRUE(host.feed.Deliver(machine, {}));
  EXPECT_FALSE(machine.mouse().Is_Down(MouseButton::Left));
  EXPECT_EQ(machine.mouse().Take_Wheel(), 0);
  EXPECT_EQ(machine.keyboard().Read_Enhanced(), k::Esc);
}

// The notches of one turn add up in the driver's count; a report from a cell the pointer is not
// on moves it there first, and a second move waits for the next turn as moves do.
TEST(TerminalInputFeed, WheelNotchesAddUpWhereThePointerIs) {
  using frontend::core::Wheel_Turned;
  FeedRig rig;
  pc::Mouse& mouse = rig.machine.mouse();
  InputFeed& feed = rig.host.feed;
  const Origin origin{10, 2};
  feed.Add(MouseEvent{Kind::Move, MouseButton::Left, 30, 7});
  feed.Add(Wheel_Turned(1, 30, 7));
  feed.Add(Wheel_Turned(1, 30, 7));
  feed.Add(Wheel_Turned(-1, 30, 7));
  feed.Add(Wheel_Turned(1, 31, 7));  // elsewhere: the second move of the turn
  EXPECT_TRUE(feed.Deliver(rig.machine, origin));
  EXPECT_EQ(mouse.X(), 20 * 8);
  EXPECT_EQ(mouse.Y(), 5 * 8);
  EXPECT_EQ(mouse.Take_Wheel(), 1);
  EXPECT_TRUE(feed.Deliver(rig.machine, origin));
  EXPECT_EQ(mouse.X(), 21 * 8);
  EXPECT_EQ(mouse.Take_Wheel(), 1);
  EXPECT_TRUE(feed.Empty());
  EXPECT_FALSE(feed.Deliver(rig.machine, origin));

  // A wheel spun far faster than the program reads is bounded twice: by the reports kept
  // waiting, and by the driver's count.
  for (int i = 0; i < 10000; ++i) feed.Add(Wheel_Turned(-1, 31, 7));
  EXPECT_LE(feed.Waiting(), InputFeed::Mouse_Capacity);
  feed.Deliver(rig.machine, origin);
  EXPECT_EQ(mouse.Take_Wheel(), -pc::Mouse::Wheel_Limit);
}

// Each notch is one Up or Down for the keyboard service and one wheel event for the pop-ups, and
// neither reader loses the keys typed around it.
TEST(TerminalInputFeed, BothReadersTakeTheWheelANotchAtATime) {
  FeedRig rig;
  screen::TextScreen text(rig.machine);
  screen::KeyReader keys(text, rig.machine);
  info::InputReader events(rig.machine);
  rig.host.later.assign({InputEvent{KeyEvent{k::Typed('a')}}, Decoded("\x1b[<65;40;13M")[0],
                         Decoded("\x1b[<65;40;13M")[0], Decoded("\x1b[<64;40;13M")[0],
                         InputEvent{KeyEvent{k::F(1)}}});
  EXPECT_EQ(Read_Until(keys, screen::key::F1, 8),
            (std::vector<screen::KeyCode>{'a', screen::key::Down, screen::key::Down,
                                          screen::key::Up, screen::key::F1}));

  // Turns within one turn of the host come to what the driver counts: their sum.
  rig.host.feed.Add(Decoded("\x1b[<64;12;9M")[0]);
  rig.host.feed.Add(frontend::core::Wheel_Turned(3, 11, 8));
  rig.host.feed.Add(KeyEvent{k::Esc});
  std::vector<info::InputEvent> read;
  for (int i = 0; i < 3; ++i) read.push_back(events.Read_Event());
  EXPECT_EQ(read, (std::vector<info::InputEvent>{info::event::Wheel_Down, info::event::Wheel_Down,
                                                 info::event::Esc}));
  EXPECT_EQ(events.Mouse_Column(), 12);
  EXPECT_EQ(events.Mouse_Row(), 9);
}

}  // namespace
