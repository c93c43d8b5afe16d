#include "game/progress/CoinWallet.h"

#include <limits>

#include "game/GameTestSupport.h"
#include "game/frontend/Purchase.h"
#include "game/gameplay/Payout.h"
#include "game/progress/PlayerData.h"
#include "game/shop/CashPurchase.h"
#include "runtime/Database.h"
#include "runtime/Log.h"
#include "support/DatabaseFaults.h"

namespace ct::test {
namespace {

using CoinWalletTest = GameTest;
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST_F(CoinWalletTest, BalancesStartAtZeroAndPersistApart) {
  auto& wallet = CoinWallet::current();
  EXPECT_EQ(wallet.balance("coins"), 0);
  EXPECT_EQ(wallet.balance("currency"), 0);
  wallet.setBalance("coins", 1500);
  wallet.setBalance("currency", 70);
  start();
  EXPECT_EQ(CoinWallet::current().balance("coins"), 1500);
  EXPECT_EQ(CoinWallet::current().balance("currency"), 70);
}

// A damaged settings file can hold any whole number; a balance outside the int range reads
// as the nearest limit, not as a wrapped-round (maybe negative) amount.
TEST_F(CoinWalletTest, AStoredBalanceBeyondTheIntRangeReadsAsTheLimit) {
  CoinWallet::current();
  engine->database().exec("UPDATE wallet SET balance = 5000000000 WHERE currency = 'coins'");
  engine->database().exec("UPDATE wallet SET balance = -5000000000 WHERE currency = 'currency'");
  start();
  EXPECT_EQ(CoinWallet::current().balance("coins"), kMax);
  EXPECT_EQ(CoinWallet::current().balance("currency"), kMin);
}

// As with saved settings: a write the disk refuses is logged, the balance holds for this run,
// and the stored balance stays the one before.
TEST_F(CoinWalletTest, AWriteTheDiskRefusesIsLoggedAndHoldsForTheRun) {
  CoinWallet::current().setBalance("coins", 300);
  engine->database().exec("PRAGMA query_only=1");
  LogCapture log;
  EXPECT_NO_THROW(CoinWallet::current().setBalance("coins", 450));
  EXPECT_EQ(CoinWallet::current().balance("coins"), 450);
  const auto warnings = log.lines(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("Coin balance \"coins\" not written: ", 0), 0u) << warnings[0];
  start();
  EXPECT_EQ(CoinWallet::current().balance("coins"), 300);
}

// Balances change from what the file holds when the change is made: a payment or a purchase
// never hands back coins that another writer took from the file meanwhile.
TEST_F(CoinWalletTest, ChangesStartFromTheStoredBalanceNotFromACopyInMemory) {
  CoinWallet::current().setBalance("coins", 1000);
  CoinWallet::current().setBalance("currency", 1000);
  const auto behindTheRunsBack = [this](const char* sql) {
    Database other(dir / "settings.db");
    other.exec(sql);
  };
  behindTheRunsBack("UPDATE wallet SET balance = 500");
  payLevel(*engine, 300, 300);
  PlayerData::GetCurrency();
  PlayerData::AddCurrency(100);
  EXPECT_EQ(CoinWallet::current().balance("coins"), 800);
  EXPECT_EQ(PlayerData::currency, 600);
  behindTheRunsBack("UPDATE wallet SET balance = 100");
  EXPECT_EQ(purchase::buy(*engine, 500, {}), purchase::Outcome::NotEnoughCoins);
  EXPECT_EQ(shop::buyWithCash(*engine, 500, "bike2"), shop::Outcome::NotEnoughCash);
  EXPECT_EQ(purchase::buy(*engine, 60, {}), purchase::Outcome::Bought);
  start();
  EXPECT_EQ(CoinWallet::current().balance("coins"), 40);
  EXPECT_EQ(CoinWallet::current().balance("currency"), 100);
  EXPECT_EQ(settings().GetInt("bike2"), 0);
}

// A damaged wallet table is handled as any damage of the settings file: kept aside, the game
// starts with fresh settings and balances, and the log says so.
TEST_F(CoinWalletTest, ADamagedWalletTableIsKeptAsideAndTheGameStarts) {
  CoinWallet::current().setBalance("coins", 500);
  engine.reset();
  damageTable(dir / "settings.db", "wallet");
  LogCapture log;
  ASSERT_NO_THROW(start());
  ASSERT_NO_THROW(CoinWallet::current());
  EXPECT_EQ(CoinWallet::current().balance("coins"), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "settings.db.damaged"));
  ASSERT_EQ(log.lines(LogLevel::Warning).size(), 1u);
  EXPECT_EQ(log.lines(LogLevel::Warning)[0].rfind("Saved settings were damaged and start afresh", 0), 0u);
  CoinWallet::current().setBalance("coins", 70);
  start();
  EXPECT_EQ(CoinWallet::current().balance("coins"), 70);
}

// Damage that only a write of the wallet meets: the payment that met it is kept in the fresh
// file, with the rest of the run's values.
TEST_F(CoinWalletTest, APaymentThatMeetsDamageIsKeptInTheFreshFile) {
  CoinWallet::current().setBalance("coins", 100);
  settings().SetInt("FTINAPP", 1);
  breakKeyIndex(engine->database(), "wallet");
  payLevel(*engine, 1000, 1000);
  EXPECT_EQ(CoinWallet::current().balance("coins"), 1100);
  start();
  EXPECT_EQ(CoinWallet::current().balance("coins"), 1100);
  EXPECT_EQ(settings().GetInt("TotalScore"), 1000);
  EXPECT_EQ(settings().GetInt("FTINAPP"), 1);
  EXPECT_TRUE(std::filesystem::exists(dir / "settings.db.damaged"));
}

TEST_F(CoinWalletTest, AnUnknownCurrencyReadsZeroWithAnErrorLine) {
  LogCapture log;
  EXPECT_EQ(CoinWallet::current().balance("gems"), 0);
  EXPECT_EQ(log.lines(LogLevel::Error), std::vector<std::string>{"Couldn't get funds, currency: 'gems' not found."});
}

TEST_F(CoinWalletTest, SumsHoldAtTheIntRange) {
  const std::vector<std::tuple<int, long long, int>> cases = {
      {1, 2, 3}, {kMax, 1, kMax}, {kMax - 5, 10, kMax}, {kMin, -1, kMin}, {-5, -10, -15}, {kMax, -kMax, 0}};
  for (const auto& [a, b, sum] : cases) EXPECT_EQ(CoinWallet::saturatingAdd(a, b), sum) << a << " + " << b;
}

TEST_F(CoinWalletTest, PlayerDataKeepsTheCurrencyBalance) {
  LogCapture log;
  PlayerData::AddCurrency(250);
  EXPECT_EQ(PlayerData::GetCurrency(), 250);
  PlayerData::DeductCurrency(100);
  EXPECT_EQ(CoinWallet::current().balance("currency"), 150);
  PlayerData::AddCurrency(kMax);
  EXPECT_EQ(PlayerData::GetCurrency(), kMax) << "never wraps to a negative balance";
  PlayerData::LoadCurrency();
  PlayerData::ClearData();
  EXPECT_EQ(CoinWallet::current().balance("currency"), 0);
  EXPECT_EQ(CoinWallet::current().balance("coins"), 0) << "the two balances never mix";
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"load currency", "Player data has been reset."}));
  PlayerData::Unlock("BikeRed");
  EXPECT_EQ(settings().GetInt("BikeRed"), 1);
}

TEST_F(CoinWalletTest, DeductingFromAnEmptyBalanceChangesNothing) {
  PlayerData::GetCurrency();
  PlayerData::DeductCurrency(40);
  EXPECT_EQ(CoinWallet::current().balance("currency"), 0);
}

}  // namespace
}  // namespace ct::test
