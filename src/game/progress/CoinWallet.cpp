/*
 * Keeps coin balances in a map and mirrors them in the wallet table. Plain reads use the map,
 * while add first rereads the table inside its transaction. Writes change both, with an undo
 * registered for a rollback. Only currencies loaded from the table are known; for others the calls
 * log an error and change nothing. release drops the prepared statements, and restore writes the
 * table anew from the map.
 */
#include "game/progress/CoinWallet.h"

#include <limits>
#include <stdexcept>

#include "runtime/Engine.h"
#include "runtime/Log.h"

namespace ct {
namespace {

void logMissing(std::string_view currency) {
  Log::error("Couldn't get funds, currency: '" + std::string(currency) + "' not found.");
}

constexpr const char* kTable = "CREATE TABLE IF NOT EXISTS wallet (currency TEXT PRIMARY KEY, balance INTEGER NOT NULL)";

}  // namespace

CoinWallet::CoinWallet(Database& db) : db_(db) {
  try {
    load();
  } catch (const DatabaseError& e) {
    // Damage met by the first read of the table: the balances start afresh.
    balances_.clear();
    // Other errors, or damage the database cannot start afresh from, go on to the caller.
    if (!e.damaged() || !db_.startAfresh(e)) throw;
    load();
  }
  // Comes after loading because a constructor that throws runs no destructor, so nothing would
  // call forget.
  db_.keep(*this);
}

CoinWallet::~CoinWallet() { db_.forget(*this); }

void CoinWallet::load() {
  db_.exec(kTable);
  // Adds only the rows that are missing; existing balances stay as they are.
  db_.exec("INSERT OR IGNORE INTO wallet (currency, balance) VALUES ('coins', 0), ('currency', 0)");
  Statement all(db_, "SELECT currency, balance FROM wallet");
  // A damaged file may hold any whole number: it reads as the nearest int limit.
  while (all.step()) balances_[all.columnText(0)] = saturatingAdd(0, all.columnInt(1));
}

void CoinWallet::release() {
  upsert_.reset();
  select_.reset();
}

void CoinWallet::restore() {
  db_.exec(kTable);
  for (const auto& [currency, amount] : balances_) {
    Statement insert(db_, "INSERT OR REPLACE INTO wallet (currency, balance) VALUES (?1, ?2)");
    insert.bind(1, currency).bind(2, static_cast<long long>(amount)).run();
  }
}

int CoinWallet::balance(std::string_view currency) const {
  auto it = balances_.find(currency);
  if (it == balances_.end()) {
    logMissing(currency);
    return 0;
  }
  return it->second;
}

// The currency must be in the map, since the iterator is used unchecked. The old balance is
// captured by value before the map changes, so the undo can put it back.
void CoinWallet::write(std::string_view currency, int amount) {
  auto it = balances_.find(currency);
  db_.onRollback([this, key = std::string(currency), before = it->second] { balances_[key] = before; });
  it->second = amount;
  if (!upsert_) upsert_ = std::make_unique<Statement>(db_, "UPDATE wallet SET balance = ?2 WHERE currency = ?1");
  upsert_->bind(1, currency).bind(2, static_cast<long long>(amount)).run();
}

void CoinWallet::setBalance(std::string_view currency, int amount) {
  if (balances_.find(currency) == balances_.end()) {
    logMissing(currency);
    return;
  }
  // Inside a caller's transaction a failed write is not caught here: the exception reaches whoever
  // opened it.
  if (db_.inTransaction()) {
    write(currency, amount);
    return;
  }
  // A write the disk refuses must not end the game: the balance holds for this run, as saved settings do.
  try {
    db_.writeAlone([&] { write(currency, amount); });
  } catch (const std::runtime_error& e) {
    Log::warning("Coin balance \"" + std::string(currency) + "\" not written: " + e.what());
  }
  // Set again because a rollback after a failed write may have put the old amount back.
  balances_.find(currency)->second = amount;
}

int CoinWallet::stored(std::string_view currency) {
  auto it = balances_.find(currency);
  if (it == balances_.end()) {
    logMissing(currency);
    return 0;
  }
  if (!select_) select_ = std::make_unique<Statement>(db_, "SELECT balance FROM wallet WHERE currency = ?1");
  select_->bind(1, currency);
  const bool found = select_->step();
  const long long value = found ? select_->columnInt(0) : 0;
  // Ends the read before the caller goes on to write, and leaves the statement ready for reuse.
  select_->reset();
  // What the file holds is what this run shows from now on.
  if (found) it->second = saturatingAdd(0, value);
  return it->second;
}

int CoinWallet::add(std::string_view currency, long long delta) {
  if (balances_.find(currency) == balances_.end()) {
    logMissing(currency);
    return 0;
  }
  int result = 0;
  // Starts from the table's balance, not the map's: with 10 in the map, 25 in the table and a
  // delta of 5, the result is 30.
  auto change = [&] {
    result = saturatingAdd(stored(currency), delta);
    write(currency, result);
  };
  if (db_.inTransaction()) {
    change();
    return result;
  }
  try {
    db_.transact(change);
  } catch (const std::runtime_error& e) {
    Log::warning("Coin balance \"" + std::string(currency) + "\" not written: " + e.what());
    // Relies on the rollback having restored the map's old balance; otherwise the delta would
    // count twice.
    result = saturatingAdd(balances_.find(currency)->second, delta);
    balances_.find(currency)->second = result;
  }
  return result;
}

// Adds in the wider type, then clamps: the largest int plus 1 stays the largest int.
int CoinWallet::saturatingAdd(int a, long long b) {
  const long long sum = static_cast<long long>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

// Made on first use and then shared through the engine's services, which keep it alive after the
// local pointer goes.
CoinWallet& CoinWallet::current() {
  auto& services = Engine::current().services();
  if (auto* wallet = services.get<CoinWallet>()) return *wallet;
  auto wallet = std::make_shared<CoinWallet>(Engine::current().database());
  services.set(wallet);
  return *wallet;
}

}  // namespace ct
