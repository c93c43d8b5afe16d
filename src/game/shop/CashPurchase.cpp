#include "game/shop/CashPurchase.h"

#include <stdexcept>
#include <string>

#include "game/progress/CoinWallet.h"
#include "game/progress/PlayerData.h"
#include "runtime/Database.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/SavedSettings.h"

namespace ct::shop {

Outcome buyWithCash(Engine& engine, int price, std::string_view ownershipKey) {
  if (engine.settings().GetInt(ownershipKey) == 1) return Outcome::AlreadyOwned;
  CoinWallet& wallet = CoinWallet::current();
  Outcome outcome = Outcome::Bought;
  try {
    // The cash is read from the file inside the transaction: the price is taken from the
    // balance as stored, and a refusal leaves cash and key as they were.
    engine.database().transact([&] {
      outcome = Outcome::Bought;
      const int cash = wallet.stored(CoinWallet::kCurrency);
      if (price < 0 || price > cash) {
        outcome = Outcome::NotEnoughCash;
        return;
      }
      wallet.setBalance(CoinWallet::kCurrency, cash - price);
      engine.settings().SetInt(ownershipKey, 1);
    });
  } catch (const std::runtime_error& e) {
    Log::warning(std::string("Bike purchase not stored: ") + e.what());
    outcome = Outcome::NotStored;
  }
  PlayerData::currency = wallet.balance(CoinWallet::kCurrency);
  return outcome;
}

}  // namespace ct::shop
