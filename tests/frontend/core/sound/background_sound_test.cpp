// The sound search runs beside the program without taking its signals: they all reach the main
// thread, which holds them back during a save and restores the terminal when they end it.
#include "frontend/core/sound/background_sound.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <thread>

namespace {

bool Takes_No_Ending_Signal() {
  sigset_t mask;
  ::pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGALRM, SIGWINCH})
    if (sigismember(&mask, sig) != 1) return false;
  return true;
}

TEST(BackgroundSoundSignals, TheSearchAndTheThreadsItStartsTakeNoSignals) {
  std::atomic<int> search_blocks{-1}, helper_blocks{-1};
  {
    frontend::core::BackgroundSound sound([&]() -> std::unique_ptr<frontend::core::SpeakerOutput> {
      search_blocks = Takes_No_Ending_Signal();
      // As the sound system starts a thread of its own.
      std::thread([&] { helper_blocks = Takes_No_Ending_Signal(); }).join();
      return nullptr;
    });
  }
  EXPECT_EQ(search_blocks, 1);
  EXPECT_EQ(helper_blocks, 1);
  // The thread that started the search takes its signals as before.
  sigset_t mask;
  ::pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  EXPECT_EQ(sigismember(&mask, SIGTERM), 0);
}

}  // namespace
