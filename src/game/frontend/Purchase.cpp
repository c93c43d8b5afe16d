#include "game/frontend/Purchase.h"

#include <stdexcept>
#include <string>

#include "game/progress/CoinWallet.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/Transaction.h"

namespace ct::purchase {
namespace {

bool commit(Engine& engine, int balance, const std::function<void(SavedSettings&)>& store) {
  CoinWallet& wallet = CoinWallet::current();
  const int before = wallet.balance(CoinWallet::kCoins);
  try {
    Transaction purchase(engine.database());
    wallet.setBalance(CoinWallet::kCoins, balance);
    if (store) store(engine.settings());
    purchase.commit();
    return true;
  } catch (const std::runtime_error& e) {
    // The file rolled back; the run must not believe otherwise.
    wallet.setBalance(CoinWallet::kCoins, before);
    Log::warning(std::string("Purchase not stored: ") + e.what());
    return false;
  }
}

}  // namespace

Outcome buy(Engine& engine, int price, const std::function<void(SavedSettings&)>& store) {
  const int coins = CoinWallet::current().balance(CoinWallet::kCoins);
  if (price < 0 || price > coins) return Outcome::NotEnoughCoins;
  return commit(engine, coins - price, store) ? Outcome::Bought : Outcome::NotStored;
}

void raiseCoinsTo(Engine& engine, int floor, const std::function<void(SavedSettings&)>& store) {
  const int coins = CoinWallet::current().balance(CoinWallet::kCoins);
  commit(engine, coins < floor ? floor : coins, store);
}

}  // namespace ct::purchase
