#include <gtest/gtest.h>

#include "game/gameplay/Payout.h"
#include "game/progress/CoinWallet.h"
#include "runtime/SavedSettings.h"
#include "support/EngineFixture.h"
#include "support/KillStorm.h"

namespace ct::test {
namespace {

// Pays one level after another, as completions do, until it is killed.
[[noreturn]] void payForever(const std::filesystem::path& dir, int ready) {
  workUntilKilled([&] {
    Engine engine(EngineOptions{dir});
    for (int i = 0; i < 1000000; ++i) {
      if (i == 3) signalReady(ready);
      const int total = engine.settings().GetInt("TotalScore");
      payLevel(engine, 1000, total + 1000);
    }
  });
}

class PayoutKill : public EngineFixture {};

// Coins and "TotalScore" start equal and every payment adds the same to both: after a kill
// at any moment they still agree.
TEST_F(PayoutKill, CoinsAndTotalScoreSurviveKillNineTogether) {
  stop();
  int paidRounds = 0;
  ASSERT_NO_FATAL_FAILURE(killStormOnceReady(
      99, 8, 2, 40, [&](int ready) { payForever(dir.path(), ready); },
      [&](int round) {
        start();
        const int coins = CoinWallet::current().balance("coins");
        const int total = engine().settings().GetInt("TotalScore");
        EXPECT_EQ(coins, total) << "round " << round;
        EXPECT_EQ(coins % 1000, 0);
        if (coins > 0) ++paidRounds;
        stop();
      }));
  EXPECT_GT(paidRounds, 0) << "the children were killed before paying anything";
}

}  // namespace
}  // namespace ct::test
