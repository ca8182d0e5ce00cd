// The signals a save holds back: those from outside wait while it writes, the faults it may cause
// itself never do, and afterwards the thread takes signals as it did before.
#include "host/held_signals.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <thread>

#include "forms/application_file.h"
#include "support/temp_dir.h"

namespace {

sigset_t Mask_Now() {
  sigset_t now;
  ::pthread_sigmask(SIG_SETMASK, nullptr, &now);
  return now;
}

bool Same(const sigset_t& a, const sigset_t& b) {
  for (int sig = 1; sig < NSIG; ++sig)
    if (sigismember(&a, sig) != sigismember(&b, sig)) return false;
  return true;
}

// On a thread of its own, so the test's own mask is not touched; SIGUSR2 is blocked beforehand
// and must stay so.
template <typename Body>
void On_A_Thread(Body body) {
  std::thread([&] {
    sigset_t before;
    sigemptyset(&before);
    sigaddset(&before, SIGUSR2);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    body(before);
  }).join();
}

TEST(HeldSignals, HoldsWhatComesFromOutsideNotTheFaultsAndPutsTheMaskBack) {
  On_A_Thread([](const sigset_t& before) {
    {
      const host::HeldSignals hold;
      const sigset_t during = Mask_Now();
      for (int sig : {SIGHUP, SIGINT, SIGTERM, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGWINCH})
        EXPECT_EQ(sigismember(&during, sig), 1) << ::strsignal(sig);
      for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT})
        EXPECT_EQ(sigismember(&during, sig), 0) << ::strsignal(sig);
    }
    EXPECT_TRUE(Same(Mask_Now(), before));
  });
}

TEST(HeldSignals, ASaveLeavesTheMaskAsItFoundIt) {
  test::TempDir folder;
  On_A_Thread([&](const sigset_t& before) {
    std::vector<std::string> answers(forms::CoderForm.fields.size(), "x");
    answers[0] = "Zip Zap";
    EXPECT_FALSE(forms::Write_Application_File(forms::CoderForm, answers, folder.Path()));
    EXPECT_TRUE(Same(Mask_Now(), before));
  });
}

}  // namespace
