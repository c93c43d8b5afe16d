#include "game/progress/CoinWallet.h"

#include <limits>
#include <stdexcept>

#include "runtime/Database.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"

namespace ct {
namespace {

void logMissing(std::string_view currency) {
  Log::error("Couldn't get funds, currency: '" + std::string(currency) + "' not found.");
}

}  // namespace

CoinWallet::CoinWallet(Database& db) : db_(db) {
  db_.exec("CREATE TABLE IF NOT EXISTS wallet (currency TEXT PRIMARY KEY, balance INTEGER NOT NULL)");
  db_.exec("INSERT OR IGNORE INTO wallet (currency, balance) VALUES ('coins', 0), ('currency', 0)");
  Statement all(db_, "SELECT currency, balance FROM wallet");
  // A damaged file may hold any whole number: it reads as the nearest int limit.
  while (all.step()) balances_[all.columnText(0)] = saturatingAdd(0, all.columnInt(1));
  upsert_ = std::make_unique<Statement>(db_, "UPDATE wallet SET balance = ?2 WHERE currency = ?1");
}

CoinWallet::~CoinWallet() = default;

int CoinWallet::balance(std::string_view currency) const {
  auto it = balances_.find(currency);
  if (it == balances_.end()) {
    logMissing(currency);
    return 0;
  }
  return it->second;
}

void CoinWallet::setBalance(std::string_view currency, int amount) {
  auto it = balances_.find(currency);
  if (it == balances_.end()) {
    logMissing(currency);
    return;
  }
  upsert_->bind(1, currency).bind(2, static_cast<long long>(amount));
  // A write the disk refuses must not end the game: the balance holds for this run, as saved settings do.
  try {
    upsert_->run();
  } catch (const std::runtime_error& e) {
    Log::warning("Coin balance \"" + std::string(currency) + "\" not written: " + e.what());
  }
  it->second = amount;
}

int CoinWallet::saturatingAdd(int a, long long b) {
  const long long sum = static_cast<long long>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

CoinWallet& CoinWallet::current() {
  auto& services = Engine::current().services();
  if (auto* wallet = services.get<CoinWallet>()) return *wallet;
  auto wallet = std::make_shared<CoinWallet>(Engine::current().database());
  services.set(wallet);
  return *wallet;
}

}  // namespace ct
