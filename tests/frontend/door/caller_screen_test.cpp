// What the door learns of the caller's screen and character set, and what it does with it: the
// door's host on virtual time on one end of a socket pair, the test as the caller's terminal.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <thread>

#include "frontend/door/door_host.h"
#include "pc/pc_keys.h"
#include "pc/program_end.h"

namespace {

using namespace std::chrono_literals;
using frontend::door::DoorHost;

constexpr std::string_view Notice = "Please make the terminal at least 80x25.";
constexpr std::string_view Corner_Question = "\x1b[999;999H\x1b[6n";
constexpr std::string_view Line_Utf8 = "\xE2\x94\x80";  // ─, code page 437's C4h

class CallerScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Close(); }
  void Close() {
    machine_.reset();
    host_.reset();
    if (door_ >= 0) ::close(door_);
    if (caller_ >= 0) ::close(caller_);
    door_ = caller_ = -1;
  }
  // A new caller on a new door, from time 0.
  void Reset() {
    Close();
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    door_ = fds[0];
    caller_ = fds[1];
    clock_.emplace();
    log_.clear();
  }
  void Open(bool telnet, frontend::door::SessionRules rules = {}) {
    host_.emplace(frontend::door::Connection{door_, door_, telnet}, rules,
                  frontend::door::DoorTimes{}, *clock_);
    host_->Set_Log([this](const std::string& line) { log_.push_back(line); });
    machine_.emplace(*host_);
    std::string error;
    ASSERT_TRUE(host_->Start(error)) << error;
  }
  void Send(std::string_view bytes) {
    ASSERT_EQ(::write(caller_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string Received() {
    std::string out;
    char buffer[65536];
    pollfd fd{caller_, POLLIN, 0};
    while (::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN)) {
      const ssize_t n = ::read(caller_, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }
  // Lets `time` pass for the program, a line of C4h on the page, and what went out meanwhile.
  std::string Show_A_Line(pc::Duration time, int row = 5) {
    for (int column = 10; column < 20; ++column)
      machine_->video().Put_Cell(column, row, 0xC4, 0x07);
    machine_->Delay(time);
    return Received();
  }
  // The keys the program reads within `limit`.
  std::vector<pc::KeyWord> Read_Keys(pc::Duration limit) {
    std::vector<pc::KeyWord> keys;
    const pc::Duration until = machine_->clock().Now() + limit;
    while (machine_->clock().Now() < until) {
      machine_->Wait_For_Input(until);
      while (const auto key = machine_->keyboard().Read_Enhanced()) keys.push_back(*key);
    }
    return keys;
  }

  int door_ = -1, caller_ = -1;
  std::optional<frontend::core::ManualClock> clock_;
  std::optional<DoorHost> host_;
  std::optional<pc::Machine> machine_;
  std::vector<std::string> log_;
};

TEST_F(CallerScreenTest, TheDoorAsksBeforeItsFirstClearingAndNeverWaitsForTheAnswers) {
  Open(false);
  const std::string opening = Received();
  const auto clearing = opening.find("\x1b[2J");
  EXPECT_LT(opening.find(Corner_Question), clearing);
  EXPECT_LT(opening.find("\x1b[H\xC3\xA9\x1b[6n"), clearing);
  // The page goes out at once, as for a code page 437 terminal, before any answer.
  EXPECT_NE(Show_A_Line(10ms).find("\xC4\xC4\xC4"), std::string::npos);
  EXPECT_TRUE(log_.empty());
}

TEST_F(CallerScreenTest, WhatEachAnswerTellsOfTheScreenAndCharacterSet) {
  const std::string naws_80x24("\xff\xfa\x1f\x00\x50\x00\x18\xff\xf0", 9);
  struct Case {
    const char* what;
    bool telnet;
    std::string answers;
    bool notice;
    bool utf8;
    std::string log;
  };
  const Case cases[] = {
      {"no answer at all", false, "", false, false,
       "screen 80x25 (not said), code page 437 (not said)"},
      {"80x25 and UTF-8", false, "\x1b[25;80R\x1b[1;2R", false, true,
       "screen 80x25 (cursor report), UTF-8"},
      {"80x25 and code page 437", false, "\x1b[25;80R\x1b[1;3R", false, false,
       "screen 80x25 (cursor report), code page 437"},
      {"a larger screen", false, "\x1b[50;132R\x1b[1;2R", false, true,
       "screen 132x50 (cursor report), UTF-8"},
      {"24 rows", false, "\x1b[24;80R\x1b[1;3R", true, false,
       "screen 80x24 (cursor report), code page 437"},
      {"a narrow phone", false, "\x1b[40;45R\x1b[1;2R", true, true,
       "screen 45x40 (cursor report), UTF-8"},
      {"telnet's window size alone", true, std::string(naws_80x24), true, false,
       "screen 80x24 (telnet), code page 437 (not said)"},
      {"telnet's 0x0 says nothing", true, std::string("\xff\xfa\x1f\x00\x00\x00\x00\xff\xf0", 9),
       false, false, "screen 80x25 (not said), code page 437 (not said)"},
      {"a CTerm stays code page 437", false, "\x1b[=67;84;101;114;109;1;316c\x1b[25;80R\x1b[1;2R",
       false, false, "screen 80x25 (cursor report), UTF-8"},
  };
  for (const Case& c : cases) {
    Reset();
    Open(c.telnet);
    Received();
    Send(c.answers);
    if (c.notice) {
      // The program waits for a screen that fits, until the caller is dropped for idling.
      std::optional<int> ended;
      try {
        Show_A_Line(3s);
      } catch (const pc::ProgramEnd& end) {
        ended = end.exit_code;
      }
      EXPECT_EQ(ended, 0) << c.what;
      // The first picture went out before the answers came; nothing of the page after them.
      const std::string out = Received();
      const auto notice = out.find(Notice);
      ASSERT_NE(notice, std::string::npos) << c.what;
      EXPECT_EQ(out.find("\xC4", notice), std::string::npos) << c.what;
      EXPECT_EQ(log_, std::vector<std::string>{c.log}) << c.what;
      continue;
    }
    EXPECT_EQ(Show_A_Line(3s).find(Notice), std::string::npos) << c.what;
    EXPECT_EQ(log_, std::vector<std::string>{c.log}) << c.what;
    // Once the answers are in, the page goes out in the caller's character set (or not at all).
    const std::string out = Show_A_Line(100ms, 6);
    EXPECT_EQ(out.find(Line_Utf8) != std::string::npos, c.utf8) << c.what;
    EXPECT_EQ(out.find('\xC4') != std::string::npos, !c.utf8) << c.what;
  }
}

// The caller's side while the program waits: each step waits until the door has sent `seen`,
// then sends `reply`. On the host's own clock, since the program cannot pass time while it waits
// for the screen to fit; every wait is far longer than what it waits for needs.
struct Step {
  std::string seen;
  std::string reply;
};

class SmallCallerTest : public CallerScreenTest {
 protected:
  void Open_Real(bool telnet) {
    host_.emplace(frontend::door::Connection{door_, door_, telnet}, frontend::door::SessionRules{});
    host_->Set_Log([this](const std::string& line) { log_.push_back(line); });
    machine_.emplace(*host_);
    std::string error;
    ASSERT_TRUE(host_->Start(error)) << error;
  }
  // Runs the steps on a thread of their own; what the door sent, once they are done.
  void Play(std::vector<Step> steps) {
    caller_thread_ = std::thread([this, steps = std::move(steps)] {
      for (const Step& step : steps) {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (wire_.find(step.seen, seen_up_to_) == std::string::npos &&
               std::chrono::steady_clock::now() < until) {
          pollfd fd{caller_, POLLIN, 0};
          if (::poll(&fd, 1, 50) <= 0) continue;
          char buffer[65536];
          const ssize_t n = ::read(caller_, buffer, sizeof buffer);
          if (n <= 0) return;
          wire_.append(buffer, static_cast<std::size_t>(n));
        }
        const auto at = wire_.find(step.seen, seen_up_to_);
        if (at == std::string::npos) return;
        seen_up_to_ = at + step.seen.size();
        [[maybe_unused]] const ssize_t n = ::write(caller_, step.reply.data(), step.reply.size());
      }
    });
  }
  std::string Played() {
    caller_thread_.join();
    return wire_ + Received();
  }
  void TearDown() override {
    if (caller_thread_.joinable()) caller_thread_.join();
    CallerScreenTest::TearDown();
  }

  std::thread caller_thread_;
  std::string wire_;
  std::size_t seen_up_to_ = 0;
};

TEST_F(SmallCallerTest, AnEightyByTwentyFourCallerSeesTheNoticeThenThePageOnceItFits) {
  Open_Real(true);
  const std::string naws_80x24("\xff\xfa\x1f\x00\x50\x00\x18\xff\xf0", 9);
  const std::string naws_80x25("\xff\xfa\x1f\x00\x50\x00\x19\xff\xf0", 9);
  // A key typed while the notice shows waits, as in the PC's keyboard buffer.
  Play({{"\x1b[2J", naws_80x24}, {"It is 80x24 now; Ctrl-C quits.", "\x1b[B" + naws_80x25}});
  const std::vector<pc::KeyWord> keys = Read_Keys(3s);
  const std::string out = Played();
  EXPECT_EQ(keys, std::vector<pc::KeyWord>{pc::keys::Down});
  const auto notice = out.find(Notice);
  ASSERT_NE(notice, std::string::npos);
  // Nothing of the page while the notice shows; then all of it on a cleared screen.
  const auto page = out.find("\xC4\xC4\xC4");
  EXPECT_GT(page, notice);
  EXPECT_NE(out.find("\x1b[2J", notice + Notice.size()), std::string::npos);
  EXPECT_LT(out.find("\x1b[2J", notice + Notice.size()), page);
  // A client that says nothing but its size is logged once the answers' time is over.
  EXPECT_EQ(log_, (std::vector<std::string>{"screen 80x25 (telnet), code page 437 (not said)"}));
}

TEST_F(SmallCallerTest, ACallerWithoutTelnetIsAskedAgainUntilTheScreenFits) {
  Open_Real(false);
  const std::string corner(Corner_Question);
  // 24 rows at first, asked again and still 24, asked once more and now 25.
  Play({{"\x1b[2J", "\x1b[24;80R\x1b[1;2R"},
        {"It is 80x24 now", ""},
        {corner, "\x1b[24;80R"},
        {corner, "\x1b[25;80R"}});
  machine_->Delay(100ms);
  for (int column = 10; column < 20; ++column) machine_->video().Put_Cell(column, 5, 0xC4, 0x07);
  machine_->Delay(100ms);
  const std::string out = Played();
  const auto notice = out.find(Notice);
  ASSERT_NE(notice, std::string::npos);
  EXPECT_EQ(out.find(Notice, notice + 1), std::string::npos);  // the same notice once
  EXPECT_GT(out.find(Line_Utf8), notice);
  EXPECT_EQ(log_, (std::vector<std::string>{"screen 80x24 (cursor report), UTF-8",
                                            "now screen 80x25 (cursor report), UTF-8"}));
}

TEST_F(CallerScreenTest, CtrlCOnTheNoticeEndsTheDoor) {
  Open(false);
  Received();
  Send("\x1b[24;80R\x1b[1;2R\x03");
  std::optional<int> ended;
  try {
    Read_Keys(2s);
  } catch (const pc::ProgramEnd& end) {
    ended = end.exit_code;
  }
  EXPECT_EQ(ended, 0);
  EXPECT_NE(Received().find("Goodbye!"), std::string::npos);
}

TEST_F(CallerScreenTest, AUtf8CallersTypingIsReadAsCodePage437) {
  for (const auto charset :
       {frontend::core::CharsetChoice::Automatic, frontend::core::CharsetChoice::Utf8}) {
    Reset();
    frontend::door::SessionRules rules;
    rules.charset = charset;
    Open(false, rules);
    Received();
    // Forced, the terminal's answer does not matter.
    Send(charset == frontend::core::CharsetChoice::Utf8 ? "\x1b[25;80R\x1b[1;3R"
                                                        : "\x1b[25;80R\x1b[1;2R");
    Show_A_Line(100ms);
    EXPECT_NE(Show_A_Line(100ms, 6).find(Line_Utf8), std::string::npos);
    Send("\xC3\xA9\xE2\x94\x80");  // é ─
    const std::vector<pc::KeyWord> keys = Read_Keys(1s);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].character, 0x82);
    EXPECT_EQ(keys[1].character, 0xC4);
  }
  // --cp437 keeps code page 437 whatever the terminal says.
  Reset();
  frontend::door::SessionRules rules;
  rules.charset = frontend::core::CharsetChoice::Cp437;
  Open(false, rules);
  Received();
  Send("\x1b[25;80R\x1b[1;2R");
  Show_A_Line(100ms);
  EXPECT_NE(Show_A_Line(100ms, 6).find("\xC4\xC4\xC4"), std::string::npos);
}

}  // namespace
