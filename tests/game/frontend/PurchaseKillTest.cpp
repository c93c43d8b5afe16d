/*
 * Proves that coins and goods change together even when the process dies at an arbitrary moment.
 * Child processes buy without end on the saved data in a shared directory and are killed; after
 * each kill the parent opens the same directory and compares the coins gone with the prices of the
 * goods stored. The parent stops its own engine before the children run and again at the end of
 * each check, so the two do not hold the data together. The PurchaseRules tests cover refusals and
 * balance raising without any killing.
 */
#include <gtest/gtest.h>

#include <utility>

#include "content/FrontendAssets.h"
#include "content/Scenes.h"
#include "game/frontend/InAppManager.h"
#include "game/frontend/Menu.h"
#include "game/frontend/Purchase.h"
#include "game/progress/SavedKeys.h"
#include "runtime/Transaction.h"
#include "game/progress/CoinWallet.h"
#include "runtime/SavedSettings.h"
#include "support/EngineFixture.h"
#include "support/KillStorm.h"

namespace ct::test {
namespace {

// The balance is set once and shared by all rounds. One vehicle, one colour and one outfit cost 21
// together, so it lasts for over 47,000 such cycles.
constexpr int kStart = 1000000;
// The prices differ, so a mismatch hints at what went astray: a gap of 3 points to a colour, one
// of 11 to an outfit.
constexpr int kVehicle = 7, kColour = 3, kOutfit = 11;

// Buys vehicles, colours and outfits in turn, each with its own price, until killed; every
// purchase also counts itself in the item's keys, as the garage and the wardrobe store them.
[[noreturn]] void buyForever(const std::filesystem::path& dir, int ready) {
  workUntilKilled([&] {
    Engine engine(EngineOptions{dir});
    for (int i = 0;; ++i) {
      // By i == 3 one item of each kind has been bought, so a kill after the signal finds
      // something to check.
      if (i == 3) signalReady(ready);
      auto& s = engine.settings();
      switch (i % 3) {
        case 0:
          purchase::buy(engine, kVehicle, [](SavedSettings& k) { k.SetInt("CarPurchase1", k.GetInt("CarPurchase1") + 1); });
          break;
        case 1:
          purchase::buy(engine, kColour, [](SavedSettings& k) {
            // All four channels get the same count, so a half-stored colour shows as unequal
            // channels. A float holds whole numbers exactly up to 2^24, far more than the coins
            // can buy.
            const float n = k.GetFloat("1color_r") + 1;
            for (const char* c : {"1color_r", "1color_g", "1color_b", "1color_a"}) k.SetFloat(c, n);
          });
          break;
        default:
          purchase::buy(engine, kOutfit, [](SavedSettings& k) {
            // Two keys change in one purchase; the parent expects them to be equal after any kill.
            k.SetInt("ItemId0", k.GetInt("ItemId0") + 1);
            k.SetInt("ItemId3", k.GetInt("ItemId3") + 1);
          });
      }
      (void)s;
    }
  });
}

class PurchaseKill : public EngineFixture {};

// However the storm is cut short, the coins paid are exactly the prices of the items stored.
TEST_F(PurchaseKill, NoCoinsWithoutTheItemNorTheItemWithoutTheCoins) {
  CoinWallet::current().setBalance("coins", kStart);
  stop();
  int bought = 0;
  ASSERT_NO_FATAL_FAILURE(killStormOnceReady(
      7, 8, 2, 40, [&](int ready) { buyForever(dir.path(), ready); },
      [&](int round) {
        start();
        auto& s = engine().settings();
        const int vehicles = s.GetInt("CarPurchase1");
        const float colours = s.GetFloat("1color_r");
        for (const char* c : {"1color_g", "1color_b", "1color_a"}) EXPECT_EQ(s.GetFloat(c), colours) << round;
        const int outfits = s.GetInt("ItemId0");
        EXPECT_EQ(s.GetInt("ItemId3"), outfits) << round;
        // Counts and coins accumulate over the rounds, so the whole spending since kStart is
        // compared. Two vehicles, two colours and one outfit, for example, must have cost 14 + 6 +
        // 11 = 31.
        const int paid = kStart - CoinWallet::current().balance("coins");
        EXPECT_EQ(paid, vehicles * kVehicle + static_cast<int>(colours) * kColour + outfits * kOutfit)
            << "round " << round;
        bought = vehicles + outfits;
        stop();
      }));
  EXPECT_GT(bought, 0) << "the children were killed before buying anything";
}

// The garage itself in the storm: it unlocks vehicles 1 to 3 in turn; after the third, the
// locks and the coins are put back together, and it starts again.
[[noreturn]] void unlockForever(const std::filesystem::path& dir, int ready) {
  workUntilKilled([&] {
    Engine engine(EngineOptions{dir});
    registerScenes(engine);
    engine.scenes().LoadScene("MainMenu");
    for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60);
    // The garage exists once "play" has been chosen in the menu, so InAppManager::ins is read
    // after this call and one more frame.
    Menu::ins.get()->campositionchanger("play");
    engine.Step(1.0f / 60);
    InAppManager& garage = *InAppManager::ins.get();
    for (;;) {
      {
        // Locks and coins go back in one transaction. If a kill could fall between them, vehicles
        // would be locked again with their coins still missing, and the parent's sum would fail.
        // The inner block ends the transaction before the buying starts.
        Transaction reset(engine.database());
        CoinWallet::current().setBalance("coins", kStart);
        for (int v = 1; v < 4; ++v) engine.settings().SetInt(keys::CarPurchase(v), 0);
        reset.commit();
      }
      for (int v = 1; v < 4; ++v) {
        // The reset above changes the stored keys but not the garage's own flag, so that is
        // cleared here too before the vehicle is selected and bought.
        garage.Obj[static_cast<std::size_t>(v)].isunlock = false;
        garage.index = v;
        garage.Lock_Unlock();
        garage.SelectUnlock();
      }
      // The real value is passed on after the first full pass of three unlocks; exchange leaves -1
      // for the later passes.
      signalReady(std::exchange(ready, -1));
    }
  });
}

TEST_F(PurchaseKill, TheGaragesUnlocksPayExactlyForTheVehiclesTheyOpen) {
  stop();
  int stormed = 0;
  ASSERT_NO_FATAL_FAILURE(killStormOnceReady(
      11, 6, 2, 40, [&](int ready) { unlockForever(dir.path(), ready); },
      [&](int round) {
        start();
        const int coins = CoinWallet::current().balance("coins");
        if (coins == 0) {  // killed before the garage's first reset
          stop();
          return;
        }
        const auto prices = assets::garage().vehicles;
        int owed = 0;
        // Vehicles stored as 1 are the ones paid for. Any mix is valid, from none just after a
        // reset to all three, as long as the prices add up to the missing coins.
        for (int v = 1; v < 4; ++v)
          if (engine().settings().GetInt(keys::CarPurchase(v)) == 1) owed += prices[static_cast<std::size_t>(v)].price;
        EXPECT_EQ(kStart - coins, owed) << "round " << round;
        // Counts the rounds that really compared something, so a storm made up of early returns
        // cannot pass unnoticed.
        ++stormed;
        stop();
      }));
  EXPECT_GT(stormed, 0) << "every child was killed before the garage started buying";
}

class PurchaseRules : public EngineFixture {};

TEST_F(PurchaseRules, APriceAboveTheBalanceIsRefusedAndWritesNothing) {
  CoinWallet::current().setBalance("coins", 99);
  bool stored = false;
  EXPECT_EQ(purchase::buy(engine(), 100, [&](SavedSettings&) { stored = true; }), purchase::Outcome::NotEnoughCoins);
  // A negative price is refused like one too high; accepting it would add coins to the balance.
  EXPECT_EQ(purchase::buy(engine(), -5, [&](SavedSettings&) { stored = true; }), purchase::Outcome::NotEnoughCoins);
  EXPECT_FALSE(stored);
  EXPECT_EQ(CoinWallet::current().balance("coins"), 99);
  // A price equal to the balance is allowed and brings it to exactly 0.
  EXPECT_EQ(purchase::buy(engine(), 99, [](SavedSettings& s) { s.SetInt("CarPurchase2", 1); }),
            purchase::Outcome::Bought);
  EXPECT_EQ(CoinWallet::current().balance("coins"), 0);
  // Reading again in a new run shows that the item and the coins were stored, not just held in
  // memory.
  stop();
  start();
  EXPECT_EQ(CoinWallet::current().balance("coins"), 0);
  EXPECT_EQ(engine().settings().GetInt("CarPurchase2"), 1);
}

TEST_F(PurchaseRules, RaisingTheBalanceNeverLowersIt) {
  const struct {
    // Covers an empty balance, one coin below the target, exactly on it and above it; the last two
    // must stay as they are.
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
