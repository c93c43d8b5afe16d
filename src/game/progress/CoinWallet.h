#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace ct {

class Database;
class Statement;

// Persistent money balances by currency name, kept in the settings database. The wallet
// checks nothing: callers read, compute and set.
class CoinWallet {
 public:
  static constexpr std::string_view kCoins = "coins";
  static constexpr std::string_view kCurrency = "currency";

  explicit CoinWallet(Database& db);
  ~CoinWallet();

  // 0 and an error line for a currency the wallet does not define.
  int balance(std::string_view currency) const;
  // Stored before it returns; an undefined currency is refused with the same error line.
  void setBalance(std::string_view currency, int amount);

  // a + b, held at the int range instead of wrapping round to a wrong balance.
  static int saturatingAdd(int a, long long b);

  const std::map<std::string, int, std::less<>>& balances() const { return balances_; }

  // The wallet of the running engine.
  static CoinWallet& current();

 private:
  Database& db_;
  std::unique_ptr<Statement> upsert_;
  std::map<std::string, int, std::less<>> balances_;
};

}  // namespace ct
