// Debian's telnet client connected straight to the door, with no board in between to negotiate:
// the door's own option talk must put the client into character mode without local echo. The
// client runs in tmux behind luit, which turns the door's code page 437 bytes into characters
// the pane shows one cell each (so every place on the screen is where the door put it).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "frontend/door/door_process.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace {

using namespace std::chrono_literals;

bool Have(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// A listening socket on the loopback, and the first connection to it.
class Listener {
 public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd_, 1) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      return;
    port_ = ntohs(address.sin_port);
  }
  ~Listener() { ::close(fd_); }
  int Port() const { return port_; }
  int Accept(std::chrono::milliseconds limit) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(limit.count())) <= 0) return -1;
    return ::accept(fd_, nullptr, nullptr);
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

bool Contains(const std::string& text, const std::string& what) {
  return text.find(what) != std::string::npos;
}

TEST(DoorOverTelnet, DebiansClientGetsCharacterModeWithoutLocalEchoAndSavesAForm) {
  if (!test::Have_Tmux() || !Have("telnet") || !Have("luit"))
    GTEST_SKIP() << "needs tmux, telnet and luit";
  test::TempDir uploads;
  Listener listener;
  ASSERT_NE(listener.Port(), 0);
  test::TmuxSession pane(
      80, 25, "luit -encoding 'CP 437' telnet 127.0.0.1 " + std::to_string(listener.Port()));
  ASSERT_TRUE(pane.Started()) << pane.Failure();
  const int caller = listener.Accept(10s);
  ASSERT_GE(caller, 0) << pane.Text();
  test::DoorProcess door(test::DoorProcess::Setup()
                             .Caller_On(caller)
                             .Arg("--upload-dir")
                             .Arg(uploads.Path().string()));

  ASSERT_TRUE(pane.Wait_For([](const std::string& t) {
    return Contains(t, "Slap Enter") && Contains(t, ">CODER");
  })) << pane.Text();
  const std::string menu = pane.Text();
  // Each key goes at once and shows nothing of itself: in line mode nothing would move, and the
  // client would echo the arrow's bytes.
  ASSERT_TRUE(pane.Keys("Down"));
  ASSERT_TRUE(pane.Wait_For([](const std::string& t) { return Contains(t, ">COURiER"); }))
      << pane.Text();
  ASSERT_TRUE(pane.Keys("Up"));
  ASSERT_TRUE(pane.Wait_For([&](const std::string& t) { return t == menu; })) << pane.Text();
  ASSERT_TRUE(pane.Keys("Enter"));
  ASSERT_TRUE(pane.Wait_For_Text("Enter your handle right there")) << pane.Text();
  ASSERT_TRUE(pane.Keys("'Zip Zap'"));
  ASSERT_TRUE(pane.Wait_For([](const std::string& t) {
    return Contains(t, "Handle       [Zip Zap");
  })) << pane.Text();
  EXPECT_FALSE(Contains(pane.Text(), "Zip ZapZip Zap"));
  ASSERT_TRUE(pane.Keys("F10"));
  // Back on the menu, the screen is the one it was, with not a character more.
  ASSERT_TRUE(pane.Wait_For([&](const std::string& t) { return t == menu; })) << pane.Text();
  EXPECT_TRUE(std::filesystem::exists(uploads.Path() / "ZipZ-cod.vkc"));
  ASSERT_TRUE(pane.Keys("M-x"));
  EXPECT_EQ(door.Exit_Code(), 0);
}

}  // namespace
