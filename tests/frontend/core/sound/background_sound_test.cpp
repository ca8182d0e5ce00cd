// The sound search runs beside the program without taking its signals: they all reach the main
// thread, which holds them back during a save and restores the terminal when they end it. The
// faults stay open, so that a crash in the sound system still goes through the handler that
// puts the terminal back. A search that never ends does not hold up the end of the program.
#include "frontend/core/sound/background_sound.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

struct Mask {
  bool ending_blocked = false;
  bool faults_open = false;
};

Mask This_Threads_Mask() {
  sigset_t mask;
  ::pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  Mask m{true, true};
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGALRM, SIGWINCH})
    m.ending_blocked = m.ending_blocked && sigismember(&mask, sig) == 1;
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS})
    m.faults_open = m.faults_open && sigismember(&mask, sig) == 0;
  return m;
}

TEST(BackgroundSoundSignals, TheSearchAndItsThreadsTakeNoEndingSignalsButEveryFault) {
  // Whoever starts the search may itself have the faults blocked; the search opens them.
  sigset_t faults, saved;
  sigemptyset(&faults);
  sigaddset(&faults, SIGBUS);
  sigaddset(&faults, SIGSEGV);
  ::pthread_sigmask(SIG_BLOCK, &faults, &saved);
  std::promise<Mask> search_mask, helper_mask;
  {
    frontend::core::BackgroundSound sound([&]() -> std::unique_ptr<frontend::core::SpeakerOutput> {
      search_mask.set_value(This_Threads_Mask());
      // As the sound system starts a thread of its own.
      std::thread([&] { helper_mask.set_value(This_Threads_Mask()); }).join();
      return nullptr;
    });
  }
  ::pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  for (const Mask m : {search_mask.get_future().get(), helper_mask.get_future().get()}) {
    EXPECT_TRUE(m.ending_blocked);
    EXPECT_TRUE(m.faults_open);
  }
  // The thread that started the search takes its signals as before.
  sigset_t mask;
  ::pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  EXPECT_EQ(sigismember(&mask, SIGTERM), 0);
}

TEST(BackgroundSoundSearch, ASearchThatNeverEndsIsLeftBehindAndClosesWhatItFindsLater) {
  struct Device : frontend::core::SpeakerOutput {
    std::atomic<bool>& closed;
    explicit Device(std::atomic<bool>& c) : closed(c) {}
    ~Device() override { closed = true; }
    void Play(const std::vector<pc::Speaker::Edge>&, pc::Duration) override {}
    std::optional<pc::Duration> Next_Call(pc::Duration) const override { return std::nullopt; }
  };
  auto answer = std::make_shared<std::promise<void>>();
  std::shared_future<void> answered = answer->get_future().share();
  auto closed = std::make_shared<std::atomic<bool>>(false);
  auto search_ended = std::make_shared<std::promise<void>>();
  {
    // As a sound server that takes the connection and does not answer.
    frontend::core::BackgroundSound sound(
        [=]() -> std::unique_ptr<frontend::core::SpeakerOutput> {
          answered.wait();
          auto device = std::make_unique<Device>(*closed);
          search_ended->set_value();
          return device;
        },
        std::chrono::milliseconds(10));
    EXPECT_FALSE(sound.Ready());
  }
  // The end came while the search was still waiting; what it finds afterwards it closes itself.
  EXPECT_EQ(answered.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  answer->set_value();
  search_ended->get_future().wait();
  for (int i = 0; i < 10000 && !*closed; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(*closed);
}

}  // namespace
