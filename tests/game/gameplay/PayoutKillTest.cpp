#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "game/gameplay/Payout.h"
#include "game/progress/CoinWallet.h"
#include "runtime/SavedSettings.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

// Pays one level after another, as completions do, until it is killed.
[[noreturn]] void payForever(const std::filesystem::path& dir) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  try {
    Engine engine(EngineOptions{dir});
    for (int i = 0; i < 1000000; ++i) {
      const int total = engine.settings().GetInt("TotalScore");
      payLevel(engine, 1000, total + 1000);
    }
  } catch (...) {
    ::_exit(2);
  }
  ::_exit(0);
}

class PayoutKill : public EngineFixture {};

// Coins and "TotalScore" start equal and every payment adds the same to both: after a kill
// at any moment they still agree.
TEST_F(PayoutKill, CoinsAndTotalScoreSurviveKillNineTogether) {
  stop();
  std::mt19937 random(99);
  std::uniform_int_distribution<int> killAfterMs(5, 60);
  int paidRounds = 0;
  for (int round = 0; round < 8; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) payForever(dir.path());
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    start();
    const int coins = CoinWallet::current().balance("coins");
    const int total = engine().settings().GetInt("TotalScore");
    EXPECT_EQ(coins, total) << "round " << round;
    EXPECT_EQ(coins % 1000, 0);
    if (coins > 0) ++paidRounds;
    stop();
  }
  EXPECT_GT(paidRounds, 0) << "the children were killed before paying anything";
}

}  // namespace
}  // namespace ct::test
