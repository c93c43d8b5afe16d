#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/Database.h"

namespace ct {

// Persistent money balances by currency name, kept in the settings database. The wallet
// checks nothing: callers read, compute and set. A change made from a balance read earlier
// (`add`, or a purchase that reads `stored` inside its transaction) starts from what the file
// holds at that moment, never from a copy this run kept in memory.
class CoinWallet : private Database::Keeper {
 public:
  static constexpr std::string_view kCoins = "coins";
  static constexpr std::string_view kCurrency = "currency";

  explicit CoinWallet(Database& db);
  ~CoinWallet();
  CoinWallet(const CoinWallet&) = delete;
  CoinWallet& operator=(const CoinWallet&) = delete;

  // 0 and an error line for a currency the wallet does not define.
  int balance(std::string_view currency) const;
  // Stored before it returns; an undefined currency is refused with the same error line.
  // Inside a transaction a refused write throws (the rollback puts the balance back).
  void setBalance(std::string_view currency, int amount);
  // The stored balance grows by `delta` (held at the int range), in one transaction or in the
  // one open now; returns the new balance.
  int add(std::string_view currency, long long delta);
  // The balance the file holds now (inside a transaction: as it stands in that transaction).
  int stored(std::string_view currency);

  // a + b, held at the int range instead of wrapping round to a wrong balance.
  static int saturatingAdd(int a, long long b);

  const std::map<std::string, int, std::less<>>& balances() const { return balances_; }

  // The wallet of the running engine.
  static CoinWallet& current();

 private:
  void load();
  void write(std::string_view currency, int amount);
  void release() override;
  void restore() override;

  Database& db_;
  std::unique_ptr<Statement> upsert_, select_;
  std::map<std::string, int, std::less<>> balances_;
};

}  // namespace ct
