// The terminal's host on a pseudo-terminal of the test's own, on virtual time.
#include "frontend/terminal/terminal_host.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

#include "frontend/terminal/terminal_profile.h"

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

}  // namespace
