// The terminal's host on a pseudo-terminal of the test's own, on virtual time.
#include "frontend/terminal/terminal_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

#include "frontend/terminal/terminal_profile.h"
#include "frontend/vt_model.h"

namespace {

using namespace std::chrono_literals;

class TerminalHostTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0); }
  void TearDown() override {
    ::close(master_);
    ::close(slave_);
  }

  void Resize(int columns, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(rows);
    ASSERT_EQ(::ioctl(master_, TIOCSWINSZ, &ws), 0);
  }

  // What the program sent so far.
  std::string Sent() {
    std::string out;
    char buffer[65536];
    pollfd fd{master_, POLLIN, 0};
    while (::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN)) {
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }

  int master_ = -1;
  int slave_ = -1;
  frontend::core::ManualClock clock_;
};

// A terminal that says 0x0 does not know its size: the page is drawn when a real size comes,
// as on any resize, even when that size is the one taken for it meanwhile.
TEST_F(TerminalHostTest, AnUnknownSizeIsRedrawnWhenTheRealOneArrives) {
  frontend::core::Presentation p;
  p.repeat = frontend::core::Repeat::None;
  frontend::terminal::TerminalHost host(p, slave_, slave_, clock_);
  Resize(40, 10);
  std::string error;
  ASSERT_TRUE(host.Start(error)) << error;
  pc::Machine machine(host);
  machine.video().Put_Cell(0, 0, 'V', 0x1E);
  // Too small: the notice, and the program waits until the page can be seen.
  EXPECT_THROW(machine.Delay(10ms), std::logic_error);
  EXPECT_NE(Sent().find("80x25"), std::string::npos);
  for (const auto& [columns, rows, page_drawn] :
       {std::tuple{0, 0, true}, std::tuple{80, 25, true}, std::tuple{80, 25, false}}) {
    Resize(columns, rows);
    ::raise(SIGWINCH);
    machine.Delay(10ms);
    const std::string sent = Sent();
    EXPECT_EQ(sent.find("\x1b[2J") != std::string::npos && sent.find('V') != std::string::npos,
              page_drawn)
        << columns << "x" << rows << ": " << sent.size() << " bytes";
  }
  host.Finish(machine);
}

// A terminal that the parent left non-blocking and that takes the pictures slower than they
// come: the program waits for it instead of taking it for gone, shows the latest picture whole,
// and leaves the terminal's flags as they were.
TEST_F(TerminalHostTest, ATerminalLeftNonBlockingIsWaitedForAndGetsTheLatestPicture) {
  ASSERT_EQ(::fcntl(slave_, F_SETFL, ::fcntl(slave_, F_GETFL) | O_NONBLOCK), 0);
  const int flags = ::fcntl(slave_, F_GETFL);
  Resize(80, 25);
  frontend::core::Presentation p;
  p.repeat = frontend::core::Repeat::None;
  p.mouse = false;
  frontend::terminal::TerminalHost host(p, slave_, slave_, clock_);
  std::string error;
  ASSERT_TRUE(host.Start(error)) << error;
  pc::Machine machine(host);
  auto letter = [](int n, int column) { return static_cast<char>('A' + (n + column) % 26); };
  // Far more than the terminal holds, while nobody reads it.
  constexpr int Pictures = 40;
  for (int n = 0; n < Pictures; ++n) {
    for (int row = 0; row < 25; ++row)
      for (int column = 0; column < 80; ++column)
        machine.video().Put_Cell(column, row, static_cast<std::uint8_t>(letter(n, column)),
                                 static_cast<std::uint8_t>((n + row) % 7 + 1));
    machine.Delay(10ms);
  }
  std::string sent;
  for (int turn = 0; turn < 1000; ++turn) {
    sent += Sent();
    machine.Delay(10ms);
  }
  sent += Sent();
  vt::Screen screen(80, 25);
  screen.Feed(sent);
  std::string expected;
  for (int column = 0; column < 80; ++column) expected += letter(Pictures - 1, column);
  for (int row : {0, 12, 24}) EXPECT_EQ(screen.Row_Text(row), expected) << row;
  host.Finish(machine);
  EXPECT_EQ(::fcntl(slave_, F_GETFL), flags);
}

// A terminal whose type says it repeats characters (REP) is asked whether it really does; the
// first picture does not wait for the answer, and repeats nothing until the answer shows it may.
// Keys typed meanwhile reach the program in order, the answers do not.
TEST_F(TerminalHostTest, TheFirstPictureDoesNotWaitForTheRepeatProbe) {
  Resize(80, 25);
  frontend::core::Presentation p;
  p.repeat = frontend::core::Repeat::Any;
  p.mouse = false;
  frontend::terminal::TerminalHost host(p, slave_, slave_, clock_);
  std::string error;
  ASSERT_TRUE(host.Start(error)) << error;
  pc::Machine machine(host);
  const auto row_of = [&](int row, char c) {
    for (int column = 0; column < 80; ++column)
      machine.video().Put_Cell(column, row, static_cast<std::uint8_t>(c), 0x07);
  };
  row_of(0, 'X');
  machine.Delay(10ms);
  const std::string first = Sent();
  // The probe went first, then the picture, at once and with every cell printed.
  const std::string query = frontend::terminal::RepeatProbe(p.charset).Query();
  ASSERT_EQ(first.find(query), first.rfind(query));
  const std::string picture = first.substr(first.find(query) + query.size());
  EXPECT_NE(picture.find(std::string(80, 'X')), std::string::npos);
  EXPECT_LT(clock_.Now(), pc::Duration{100ms});
  // The answers (an xterm's: both characters repeated) with a key typed between them.
  const std::string answers = "\x1b[1;3Rq\x1b[1;5R";
  ASSERT_EQ(::write(master_, answers.data(), answers.size()), static_cast<ssize_t>(answers.size()));
  machine.Delay(10ms);
  EXPECT_EQ(machine.keyboard().Read_Enhanced(), (pc::KeyWord{0x10, 'q'}));
  EXPECT_TRUE(machine.keyboard().Empty());
  row_of(1, 'Y');
  machine.Delay(10ms);
  EXPECT_NE(Sent().find("Y\x1b[79b"), std::string::npos);
  host.Finish(machine);
}

}  // namespace
