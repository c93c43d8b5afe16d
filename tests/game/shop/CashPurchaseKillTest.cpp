#include <gtest/gtest.h>

#include <string>

#include "game/progress/CoinWallet.h"
#include "game/shop/CashPurchase.h"
#include "runtime/SavedSettings.h"
#include "support/EngineFixture.h"
#include "support/KillStorm.h"

namespace ct::test {
namespace {

constexpr int kStart = 1000000, kPrice = 10;

// The saved key of bike i: "b0", "b1", ...
std::string bikeKey(int i) {
  std::string key = "b";
  key += std::to_string(i);
  return key;
}

// Buys bike "b0", "b1", ... one after another until it is killed; an owned one is not paid again.
[[noreturn]] void buyForever(const std::filesystem::path& dir, int ready) {
  workUntilKilled([&] {
    Engine engine(EngineOptions{dir});
    for (int i = 0; i < kStart / kPrice; ++i) {
      if (i == 3) signalReady(ready);
      shop::buyWithCash(engine, kPrice, bikeKey(i));
    }
  });
}

class CashPurchaseKill : public EngineFixture {};

// However the process dies, every owned bike was paid for and every payment bought a bike.
TEST_F(CashPurchaseKill, CashAndOwnershipSurviveKillNineTogether) {
  CoinWallet::current().setBalance("currency", kStart);
  stop();
  int lastOwned = 0;
  ASSERT_NO_FATAL_FAILURE(killStormOnceReady(
      7, 8, 2, 40, [&](int ready) { buyForever(dir.path(), ready); },
      [&](int round) {
        start();
        int owned = 0;
        while (engine().settings().GetInt(bikeKey(owned)) == 1) ++owned;
        EXPECT_EQ(engine().settings().GetInt(bikeKey(owned + 1)), 0) << "bikes are bought in order";
        EXPECT_EQ(CoinWallet::current().balance("currency"), kStart - owned * kPrice) << "round " << round;
        EXPECT_GE(owned, lastOwned);

        lastOwned = owned;
        stop();
      }));
  EXPECT_GT(lastOwned, 0) << "the children were killed before buying anything";
}

TEST_F(CashPurchaseKill, RefusesAPriceAboveTheBalanceOrBelowZero) {
  CoinWallet::current().setBalance("currency", 50);
  EXPECT_EQ(shop::buyWithCash(engine(), 51, "x"), shop::Outcome::NotEnoughCash);
  EXPECT_EQ(shop::buyWithCash(engine(), -5, "x"), shop::Outcome::NotEnoughCash);
  EXPECT_EQ(engine().settings().GetInt("x"), 0);
  EXPECT_EQ(shop::buyWithCash(engine(), 50, "x"), shop::Outcome::Bought);
  EXPECT_EQ(CoinWallet::current().balance("currency"), 0);
  EXPECT_EQ(engine().settings().GetInt("x"), 1);
  CoinWallet::current().setBalance("currency", 70);
  EXPECT_EQ(shop::buyWithCash(engine(), 50, "x"), shop::Outcome::AlreadyOwned);
  EXPECT_EQ(CoinWallet::current().balance("currency"), 70);
}

}  // namespace
}  // namespace ct::test
