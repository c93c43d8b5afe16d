#include "game/frontend/Purchase.h"

#include <stdexcept>
#include <string>

#include "game/progress/CoinWallet.h"
#include "runtime/Database.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"

namespace ct::purchase {

// The coins are read from the file inside the transaction, so the price is checked against,
// and taken from, the balance as stored; a refusal leaves coins and keys as they were.
Outcome buy(Engine& engine, int price, const std::function<void(SavedSettings&)>& store) {
  CoinWallet& wallet = CoinWallet::current();
  Outcome outcome = Outcome::Bought;
  try {
    engine.database().transact([&] {
      outcome = Outcome::Bought;
      const int coins = wallet.stored(CoinWallet::kCoins);
      if (price < 0 || price > coins) {
        outcome = Outcome::NotEnoughCoins;
        return;
      }
      wallet.setBalance(CoinWallet::kCoins, coins - price);
      if (store) store(engine.settings());
    });
  } catch (const std::runtime_error& e) {
    Log::warning(std::string("Purchase not stored: ") + e.what());
    return Outcome::NotStored;
  }
  return outcome;
}

void raiseCoinsTo(Engine& engine, int floor, const std::function<void(SavedSettings&)>& store) {
  CoinWallet& wallet = CoinWallet::current();
  try {
    engine.database().transact([&] {
      if (wallet.stored(CoinWallet::kCoins) < floor) wallet.setBalance(CoinWallet::kCoins, floor);
      if (store) store(engine.settings());
    });
  } catch (const std::runtime_error& e) {
    Log::warning(std::string("Purchase not stored: ") + e.what());
  }
}

}  // namespace ct::purchase
