// The output queue on real sockets, pipes and a pseudo-terminal, on virtual time: what it holds,
// when it wakes the waiter, when the other end counts as stalled or gone.
#include "frontend/core/loop/output_queue.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace {

using namespace std::chrono_literals;
using frontend::core::OutputQueue;
using Kind = OutputQueue::Kind;

constexpr pc::Duration Stall = 60s;

OutputQueue::Limits Limits(std::size_t most_held = 256 * 1024, std::size_t picture_room = 0) {
  OutputQueue::Limits limits;
  limits.most_held = most_held;
  limits.picture_room = picture_room;
  limits.stall = Stall;
  return limits;
}

// Everything `fd` has to read now.
std::string Drain(int fd, std::size_t most = SIZE_MAX) {
  std::string out;
  char buffer[65536];
  pollfd p{fd, POLLIN, 0};
  while (out.size() < most && ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, most - out.size()));
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return out;
}

std::string Pattern(std::size_t size) {
  std::string s(size, '\0');
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>('a' + i % 26);
  return s;
}

class OutputQueueTest : public ::testing::Test {
 protected:
  // As in the program: a closed pipe is a failed write, not the end of the process.
  void SetUp() override { ::signal(SIGPIPE, SIG_IGN); }
  // A socket pair with little room on the line, the queue on one end.
  void Small_Socket() {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    ours_ = fds[0];
    theirs_ = fds[1];
    const int small = 4096;
    ASSERT_EQ(::setsockopt(ours_, SOL_SOCKET, SO_SNDBUF, &small, sizeof small), 0);
    ASSERT_EQ(::setsockopt(theirs_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
  }
  // A pipe that holds exactly one page.
  void Small_Pipe() {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    theirs_ = fds[0];
    ours_ = fds[1];
    ASSERT_EQ(::fcntl(ours_, F_SETPIPE_SZ, Pipe_Size), Pipe_Size);
  }
  void TearDown() override {
    queue_.reset();
    for (int fd : {ours_, theirs_})
      if (fd >= 0) ::close(fd);
  }
  void Open(OutputQueue::Limits limits = Limits()) {
    queue_.reset();
    waiter_.emplace(clock_, &clock_);
    queue_.emplace(ours_, *waiter_, clock_, limits);
  }
  void Wait(pc::Duration until) { waiter_->Wait(until); }

  static constexpr int Pipe_Size = 4096;
  int ours_ = -1;
  int theirs_ = -1;
  frontend::core::ManualClock clock_;
  std::optional<frontend::core::PollWaiter> waiter_;
  std::optional<OutputQueue> queue_;
};

// Bytes the line cannot take yet wake the waiter as soon as the other end makes room, with
// nothing else to wake it: on virtual time a wait that finds nothing ready passes its time.
TEST_F(OutputQueueTest, WaitingBytesWakeTheWaiterOnceTheOtherEndMakesRoom) {
  Small_Socket();
  Open();
  const std::string page = Pattern(64 * 1024);
  ASSERT_TRUE(queue_->Put(page, Kind::Picture));
  ASSERT_FALSE(queue_->Empty());
  std::string received;
  for (int turn = 0; turn < 1000 && !queue_->Empty(); ++turn) {
    received += Drain(theirs_);
    const pc::Duration before = clock_.Now();
    Wait(before + 1h);
    ASSERT_EQ(clock_.Now(), before)
        << "the wait did not wake for the room, after " << received.size() << " bytes";
    queue_->After_Wait();
  }
  received += Drain(theirs_);
  EXPECT_EQ(received, page);
  EXPECT_TRUE(queue_->Ready_For_Picture());
  // Nothing waits: the waiter is not woken for room any more, and its time passes.
  Wait(clock_.Now() + 1s);
  EXPECT_EQ(clock_.Now(), 1s);
}

// The queue is one picture behind the other end at most; bytes beside the pictures still go in
// between, and only while the room for a picture is left.
TEST_F(OutputQueueTest, HoldsOnePictureTheOtherEndHasNotTakenAndBoundsTheRest) {
  Small_Socket();
  constexpr std::size_t Most = 64 * 1024, Room = 32 * 1024;
  Open(Limits(Most, Room));
  const std::string first = Pattern(20000), second(20000, 'Z');
  ASSERT_TRUE(queue_->Put(first, Kind::Picture));
  const std::size_t held = queue_->Held();
  ASSERT_GT(held, 0u);
  EXPECT_FALSE(queue_->Ready_For_Picture());
  EXPECT_FALSE(queue_->Put(second, Kind::Picture));
  EXPECT_EQ(queue_->Held(), held);
  // A flood of three-byte answers to a caller who reads nothing stops at the bound.
  std::size_t answers = 0;
  while (answers < 100000 && queue_->Put("\xff\xfc\x63", Kind::Aside)) ++answers;
  EXPECT_LE(queue_->Held(), Most - Room);
  EXPECT_GT(queue_->Held(), Most - Room - 3);
  EXPECT_FALSE(queue_->Gone());
  // Once the first picture is all taken, the next fits, answers or not; the answers that came
  // after the first come before it.
  std::string received;
  while (!queue_->Ready_For_Picture()) {
    received += Drain(theirs_);
    Wait(clock_.Now() + 1s);
    queue_->After_Wait();
  }
  EXPECT_TRUE(queue_->Put(second, Kind::Picture));
  EXPECT_LE(queue_->Held(), Most);
  while (!queue_->Empty()) {
    received += Drain(theirs_);
    Wait(clock_.Now() + 1s);
    queue_->After_Wait();
  }
  received += Drain(theirs_);
  ASSERT_EQ(received.size(), first.size() + answers * 3 + second.size());
  EXPECT_EQ(received.substr(0, first.size()), first);
  EXPECT_EQ(received.substr(first.size() + answers * 3, second.size()), second);
}

// The other end counts as stalled once it has taken nothing for the limit, counted from when
// bytes could not go out or from the last it took, never from a send long before.
TEST_F(OutputQueueTest, TheStallIsTimedFromWhenBytesCouldNotGoOut) {
  Small_Pipe();
  Open();
  ASSERT_TRUE(queue_->Put(std::string(Pipe_Size, 'a'), Kind::Aside));  // fills the pipe
  EXPECT_TRUE(queue_->Empty());
  EXPECT_EQ(queue_->Stall_Deadline(), std::nullopt);
  clock_.Advance_To(100s);
  ASSERT_TRUE(queue_->Put(std::string(5000, 'b'), Kind::Aside));
  EXPECT_EQ(queue_->Held(), 5000u);
  EXPECT_EQ(queue_->Stall_Deadline(), 100s + Stall);
  EXPECT_FALSE(queue_->Stalled(159s));
  // Some taken at 150 s: the clock starts again for the rest.
  clock_.Advance_To(150s);
  EXPECT_EQ(Drain(theirs_).size(), static_cast<std::size_t>(Pipe_Size));
  Wait(clock_.Now() + 1s);
  queue_->After_Wait();
  EXPECT_EQ(queue_->Held(), 5000u - Pipe_Size);
  EXPECT_EQ(queue_->Stall_Deadline(), 150s + Stall);
  EXPECT_FALSE(queue_->Stalled(200s));
  EXPECT_TRUE(queue_->Stalled(210s));
  // All taken: nothing is stalled however long nothing more goes.
  Drain(theirs_);
  queue_->After_Wait();
  EXPECT_TRUE(queue_->Empty());
  EXPECT_FALSE(queue_->Stalled(1000s));
}

// A closed or reset other end is a hang-up, found by the write or by the wait; never "full for
// now".
TEST_F(OutputQueueTest, AClosedOrResetOtherEndIsGone) {
  const std::function<void()> setups[] = {
      [this] {  // a pipe whose reader closed: EPIPE
        Small_Pipe();
        ::close(theirs_);
        theirs_ = -1;
      },
      [this] {  // a socket whose peer closed: EPIPE
        Small_Socket();
        ::close(theirs_);
        theirs_ = -1;
      },
      [this] {  // a TCP connection the peer reset: ECONNRESET
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(listener, 1), 0);
        ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
        ours_ = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_EQ(::connect(ours_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        const int peer = ::accept(listener, nullptr, nullptr);
        ::close(listener);
        const linger abort_it{1, 0};
        ASSERT_EQ(::setsockopt(peer, SOL_SOCKET, SO_LINGER, &abort_it, sizeof abort_it), 0);
        ::close(peer);
      },
  };
  for (std::size_t i = 0; i < std::size(setups); ++i) {
    SCOPED_TRACE(i);
    TearDown();
    ours_ = theirs_ = -1;
    setups[i]();
    // Found by the write.
    Open();
    EXPECT_FALSE(queue_->Put("hello", Kind::Aside));
    EXPECT_TRUE(queue_->Gone());
    EXPECT_TRUE(queue_->Empty());
    EXPECT_EQ(queue_->Stall_Deadline(), std::nullopt);
    EXPECT_FALSE(queue_->Flush(clock_.Now() + 1s));
    // Found by the wait, before anything is written.
    Open();
    Wait(clock_.Now() + 1s);
    queue_->After_Wait();
    EXPECT_TRUE(queue_->Gone());
  }
}

// A terminal that takes nothing for now is waited for, on a description of the queue's own: the
// terminal's flags, which the parent shares, stay as they were.
TEST_F(OutputQueueTest, AFullTerminalIsWaitedForAndItsFlagsAreLeftAlone) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  ours_ = slave;
  theirs_ = master;
  const int flags = ::fcntl(slave, F_GETFL);
  Open();
  const std::string page = Pattern(200 * 1024);
  ASSERT_TRUE(queue_->Put(page, Kind::Picture));
  EXPECT_FALSE(queue_->Empty());
  EXPECT_FALSE(queue_->Gone());
  EXPECT_EQ(::fcntl(slave, F_GETFL), flags);
  std::string received;
  for (int turn = 0; turn < 10000 && !queue_->Empty(); ++turn) {
    received += Drain(master);
    Wait(clock_.Now() + 1s);
    queue_->After_Wait();
    ASSERT_FALSE(queue_->Gone());
  }
  received += Drain(master);
  EXPECT_EQ(received, page);
  queue_.reset();
  EXPECT_EQ(::fcntl(slave, F_GETFL), flags);
}

}  // namespace
