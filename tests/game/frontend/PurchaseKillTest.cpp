#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "game/frontend/Purchase.h"
#include "game/progress/CoinWallet.h"
#include "runtime/SavedSettings.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

constexpr int kStart = 1000000;
constexpr int kVehicle = 7, kColour = 3, kOutfit = 11;

// Buys vehicles, colours and outfits in turn, each with its own price, until killed; every
// purchase also counts itself in the item's keys, as the garage and the wardrobe store them.
[[noreturn]] void buyForever(const std::filesystem::path& dir) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  try {
    Engine engine(EngineOptions{dir});
    for (int i = 0;; ++i) {
      auto& s = engine.settings();
      switch (i % 3) {
        case 0:
          purchase::buy(engine, kVehicle, [](SavedSettings& k) { k.SetInt("CarPurchase1", k.GetInt("CarPurchase1") + 1); });
          break;
        case 1:
          purchase::buy(engine, kColour, [](SavedSettings& k) {
            const float n = k.GetFloat("1color_r") + 1;
            for (const char* c : {"1color_r", "1color_g", "1color_b", "1color_a"}) k.SetFloat(c, n);
          });
          break;
        default:
          purchase::buy(engine, kOutfit, [](SavedSettings& k) {
            k.SetInt("ItemId0", k.GetInt("ItemId0") + 1);
            k.SetInt("ItemId3", k.GetInt("ItemId3") + 1);
          });
      }
      (void)s;
    }
  } catch (...) {
    ::_exit(2);
  }
}

class PurchaseKill : public EngineFixture {};

// However the storm is cut short, the coins paid are exactly the prices of the items stored.
TEST_F(PurchaseKill, NoCoinsWithoutTheItemNorTheItemWithoutTheCoins) {
  CoinWallet::current().setBalance("coins", kStart);
  stop();
  std::mt19937 random(7);
  std::uniform_int_distribution<int> killAfterMs(5, 60);
  int bought = 0;
  for (int round = 0; round < 8; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) buyForever(dir.path());
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    start();
    auto& s = engine().settings();
    const int vehicles = s.GetInt("CarPurchase1");
    const float colours = s.GetFloat("1color_r");
    for (const char* c : {"1color_g", "1color_b", "1color_a"}) EXPECT_EQ(s.GetFloat(c), colours) << round;
    const int outfits = s.GetInt("ItemId0");
    EXPECT_EQ(s.GetInt("ItemId3"), outfits) << round;
    const int paid = kStart - CoinWallet::current().balance("coins");
    EXPECT_EQ(paid, vehicles * kVehicle + static_cast<int>(colours) * kColour + outfits * kOutfit) << "round " << round;
    bought = vehicles + outfits;
    stop();
  }
  EXPECT_GT(bought, 0) << "the children were killed before buying anything";
}

class PurchaseRules : public EngineFixture {};

TEST_F(PurchaseRules, APriceAboveTheBalanceIsRefusedAndWritesNothing) {
  CoinWallet::current().setBalance("coins", 99);
  bool stored = false;
  EXPECT_EQ(purchase::buy(engine(), 100, [&](SavedSettings&) { stored = true; }), purchase::Outcome::NotEnoughCoins);
  EXPECT_EQ(purchase::buy(engine(), -5, [&](SavedSettings&) { stored = true; }), purchase::Outcome::NotEnoughCoins);
  EXPECT_FALSE(stored);
  EXPECT_EQ(CoinWallet::current().balance("coins"), 99);
  EXPECT_EQ(purchase::buy(engine(), 99, [](SavedSettings& s) { s.SetInt("CarPurchase2", 1); }),
            purchase::Outcome::Bought);
  EXPECT_EQ(CoinWallet::current().balance("coins"), 0);
  stop();
  start();
  EXPECT_EQ(CoinWallet::current().balance("coins"), 0);
  EXPECT_EQ(engine().settings().GetInt("CarPurchase2"), 1);
}

TEST_F(PurchaseRules, RaisingTheBalanceNeverLowersIt) {
  const struct {
    int before, after;
  } cases[] = {{0, 300}, {299, 300}, {300, 300}, {1000, 1000}};
  for (const auto& c : cases) {
    CoinWallet::current().setBalance("coins", c.before);
    purchase::raiseCoinsTo(engine(), 300);
    EXPECT_EQ(CoinWallet::current().balance("coins"), c.after) << c.before;
  }
}

}  // namespace
}  // namespace ct::test
