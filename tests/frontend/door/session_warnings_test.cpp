// The warnings before the door closes on a caller: when they fall due, what they say, the bell
// and the notice over the bottom row, and the row as it was once the notice goes.
#include "frontend/door/session_warnings.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "frontend/door/door_host.h"
#include "frontend/door/door_wire.h"
#include "frontend/vt_model.h"
#include "pc/program_end.h"

namespace {

using namespace std::chrono_literals;
using frontend::door::SessionWarnings;

// One call of Check on a made-up clock. Both times count from the same zero as the constructor's
// last argument, and `last_key` lags behind `now` where the caller is idle.
struct Step {
  pc::Duration now;
  pc::Duration last_key;
  std::string notice;  // begun at `now`; empty: none begins
};

// Runs the steps in order on one object, so each answer depends on the steps before it. Check must
// return true just where a notice begins, and false while that notice is still up.
void Expect_Steps(SessionWarnings& w, const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    const auto at = std::chrono::duration_cast<std::chrono::seconds>(s.now).count();
    EXPECT_EQ(w.Check(s.now, s.last_key), !s.notice.empty()) << at << " s";
    if (!s.notice.empty()) {
      EXPECT_EQ(w.Notice(), s.notice) << at << " s";
    }
  }
}

TEST(SessionWarnings, MinutesLeftAreToldAtFiveThreeTwoAndOne) {
  SessionWarnings w(6min, 60min, 0s);
  // The five-minute mark falls 6 - 5 = 1 minute in, the idle warning not before 60 - 1 = 59
  // minutes; Next gives the earlier.
  EXPECT_EQ(w.Next(0s), 1min);
  Expect_Steps(
      w, {{59s, 59s, ""}, {1min, 1min, "5 minutes left in this call"}, {1min + 5s, 1min, ""}});
  EXPECT_TRUE(w.Showing());
  // While a notice is up its own end comes next, ahead of the three-minute mark at 6 - 3 = 3
  // minutes.
  EXPECT_EQ(w.Next(1min), 1min + SessionWarnings::Notice_Time);
  Expect_Steps(w, {{1min + SessionWarnings::Notice_Time, 1min, ""}});
  EXPECT_FALSE(w.Showing()) << "a few seconds take it away";
  Expect_Steps(w, {{2min, 2min, ""},
                   {3min, 3min, "3 minutes left in this call"},
                   {4min + 1s, 4min, "2 minutes left in this call"},
                   {5min, 5min, "1 minute left in this call"},
                   {5min + 30s, 5min + 30s, ""}});
  // Next works from the last key's time that it is given: 5:30 plus 60 - 1 minutes.
  EXPECT_EQ(w.Next(5min + 30s), 5min + 30s + 59min) << "only the idle warning is left";

  // A call that begins late is told only what is still ahead; a slow turn tells the latest.
  SessionWarnings late(4min, 60min, 0s);
  // With four minutes in all, the five-minute mark is already past. At 3:10 both the two-minute
  // mark (due at 2:00) and the one-minute mark (due at 3:00) are behind; one notice comes, and the
  // skipped one is not made up for at 3:20.
  Expect_Steps(late, {{1min, 1min, "3 minutes left in this call"},
                      {3min + 10s, 3min, "1 minute left in this call"},
                      {3min + 20s, 3min, ""}});
  SessionWarnings none(std::nullopt, 60min, 0s);
  Expect_Steps(none, {{58min, 58min, ""}});
}

TEST(SessionWarnings, TheIdleWarningComesOnceAMinuteBeforeTheLimitAndAKeyPutsItOff) {
  SessionWarnings w(std::nullopt, 10min, 0s);
  Expect_Steps(w, {{8min + 59s, 0s, ""},
                   {9min, 0s, "No key for a while: without one the door closes in 1 minute"},
                   {9min + 10s, 0s, ""}});
  w.Key_Pressed();
  EXPECT_FALSE(w.Showing());
  // Key_Pressed takes no time, so the key's moment comes in here: 9:20 + 9:00 = 18:20. The step
  // after it shows that the idle warning can fall due a second time.
  EXPECT_EQ(w.Next(9min + 20s), 18min + 20s);
  Expect_Steps(w, {{18min + 20s, 9min + 20s,
                    "No key for a while: without one the door closes "
                    "in 1 minute"}});
  // A limit of a minute is warned of halfway.
  SessionWarnings short_limit(std::nullopt, 1min, 0s);
  // A full minute's warning would fall at the very start of this limit, so it comes at 30 seconds
  // and the text counts seconds.
  Expect_Steps(
      short_limit,
      {{29s, 0s, ""}, {30s, 0s, "No key for a while: without one the door closes in 30 seconds"}});
}

TEST(SessionWarnings, TheNoticeCoversTheBottomRowInTheStatusColoursAndNothingElse) {
  SessionWarnings w(6min, 60min, 0s);
  pc::Video::Page page{};
  // Neighbouring bytes and neighbouring rows differ, so a cell written in the wrong place shows up
  // in the comparisons.
  for (std::size_t i = 0; i < page.size(); ++i) page[i] = static_cast<std::uint8_t>(i * 7);
  const pc::Video::Page before = page;
  w.Lay_Over(page);
  EXPECT_EQ(page, before) << "no notice, no change";
  ASSERT_TRUE(w.Check(1min, 1min));
  w.Lay_Over(page);
  const std::string text = " 5 minutes left in this call ";
  std::string row;
  for (int column = 0; column < 80; ++column) {
    const std::size_t at = (24 * 80 + column) * 2;
    row += static_cast<char>(page[at]);
    // With its two outer spaces the text is 29 characters: (80 - 29) / 2 rounds down to column 25
    // and leaves 26 blanks on the right.
    const bool word = column >= 25 && column < 25 + static_cast<int>(text.size());
    EXPECT_EQ(page[at + 1], word ? 0x3F : 0x3B) << column;
  }
  EXPECT_EQ(row, std::string(25, ' ') + text + std::string(26, ' '));
  EXPECT_TRUE(std::equal(page.begin(), page.begin() + 24 * 160, before.begin()));
}

// The door on virtual time with the test as the caller on a socket pair.
class DoorWarnings : public testing::Test {
 protected:
  void SetUp() override {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    door_ = fds[0];
    caller_ = fds[1];
  }
  // The machine was built on the host, and the host was given the descriptor, so they are taken
  // down in that order and the sockets closed last.
  void TearDown() override {
    machine_.reset();
    host_.reset();
    ::close(door_);
    ::close(caller_);
  }
  void Open(frontend::door::SessionRules rules) {
    host_.emplace(frontend::door::Connection{door_, door_, true}, rules,
                  frontend::door::DoorTimes{}, clock_);
    machine_.emplace(*host_);
    std::string error;
    ASSERT_TRUE(host_->Start(error)) << error;
  }
  // The program waits for a key until `until`; what the caller got meanwhile goes on the screen.
  // Whether the bell rang in that time.
  bool Wait_Until(pc::Duration until) {
    while (clock_.Now() < until) machine_->Wait_For_Input(until);
    std::string out;
    char buffer[65536];
    pollfd fd{caller_, POLLIN, 0};
    // A zero timeout takes just what the door has already sent; a blocking read would hang the
    // test, since virtual time stands still meanwhile.
    while (::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN)) {
      const ssize_t n = ::read(caller_, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    bool lone = false;
    const std::string data = test::Telnet_Data(out, lone);
    screen_.Feed(test::Cp437_To_Utf8(data));
    return data.find('\x07') != std::string::npos;
  }
  std::vector<vt::Cell> Bottom_Row() const {
    std::vector<vt::Cell> row;
    for (int column = 0; column < 80; ++column) row.push_back(screen_.At(column, 24));
    return row;
  }

  int door_ = -1, caller_ = -1;
  frontend::core::ManualClock clock_;
  std::optional<frontend::door::DoorHost> host_;
  std::optional<pc::Machine> machine_;
  vt::Screen screen_{80, 25};
};

TEST_F(DoorWarnings, WithSixMinutesLeftTheBellAndNoticeComeAtFiveAndTheRowComesBackAsItWas) {
  Open({.time_left = 6min, .idle_limit = 60min});
  // Letters repeat every 26 columns and colours every 3, so a row put back shifted or in the wrong
  // colours would not match.
  for (int column = 0; column < 80; ++column)
    machine_->video().Put_Cell(column, 24, static_cast<std::uint8_t>('a' + column % 26),
                               static_cast<std::uint8_t>(0x1E + column % 3));
  EXPECT_FALSE(Wait_Until(1min - 1s));
  const std::vector<vt::Cell> status = Bottom_Row();
  EXPECT_EQ(screen_.Row_Text(24).substr(0, 3), "abc");

  EXPECT_TRUE(Wait_Until(1min + 1s));
  EXPECT_NE(screen_.Row_Text(24).find(" 5 minutes left in this call "), std::string::npos)
      << screen_.Row_Text(24);
  EXPECT_FALSE(Wait_Until(1min + SessionWarnings::Notice_Time + 1s));
  EXPECT_EQ(Bottom_Row(), status) << screen_.Row_Text(24);

  EXPECT_TRUE(Wait_Until(3min + 1s));
  EXPECT_NE(screen_.Row_Text(24).find(" 3 minutes left "), std::string::npos);
  // A key takes the notice away at once.
  ASSERT_EQ(::write(caller_, "x", 1), 1);
  machine_->Wait_For_Input(clock_.Now() + 1s);
  EXPECT_EQ(machine_->keyboard().Read_Enhanced()->character, 'x');
  // The short wait gives the door a turn to send the restored row, and no bell may come with it.
  EXPECT_FALSE(Wait_Until(clock_.Now() + 100ms));
  EXPECT_EQ(Bottom_Row(), status);
  EXPECT_TRUE(Wait_Until(4min + 1s));
  EXPECT_TRUE(Wait_Until(5min + 1s));
  EXPECT_NE(screen_.Row_Text(24).find(" 1 minute left in this call "), std::string::npos);
  try {
    // The end of the call arrives as an exception out of the wait. The clock check below pins it
    // to 6 minutes, not the 7 asked for here.
    Wait_Until(7min);
    ADD_FAILURE() << "the door went on past the caller's time";
  } catch (const pc::ProgramEnd& end) {
    EXPECT_EQ(end.exit_code, 0);
  }
  EXPECT_EQ(clock_.Now(), 6min);
}

TEST_F(DoorWarnings, AnIdleCallerIsWarnedAMinuteBeforeAndAKeyKeepsTheDoorOpen) {
  Open({.time_left = std::nullopt, .idle_limit = 10min});
  EXPECT_FALSE(Wait_Until(9min - 1s));
  EXPECT_TRUE(Wait_Until(9min + 1s));
  EXPECT_NE(screen_.Row_Text(24).find("without one the door closes in 1 minute"),
            std::string::npos);
  ASSERT_EQ(::write(caller_, "\r", 1), 1);
  machine_->Wait_For_Input(clock_.Now() + 1s);
  // The idle limit counts from the moment the key arrives, about 9:01, so the next warning is due
  // near 18:01. The key is not read from the keyboard here; its arrival is enough.
  const pc::Duration key_at = clock_.Now();
  EXPECT_FALSE(Wait_Until(key_at + 9min - 1s)) << "past the old limit, no warning yet";
  EXPECT_TRUE(Wait_Until(key_at + 9min + 1s));
  try {
    Wait_Until(key_at + 11min);
    ADD_FAILURE() << "an idle caller was not dropped";
  } catch (const pc::ProgramEnd&) {
  }
  EXPECT_EQ(clock_.Now(), key_at + 10min);
}

}  // namespace
