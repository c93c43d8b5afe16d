#include "game/shop/CashPurchase.h"

#include <stdexcept>
#include <string>

#include "game/progress/CoinWallet.h"
#include "game/progress/PlayerData.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/SavedSettings.h"
#include "runtime/Transaction.h"

namespace ct::shop {

Outcome buyWithCash(Engine& engine, int price, std::string_view ownershipKey) {
  if (engine.settings().GetInt(ownershipKey) == 1) return Outcome::AlreadyOwned;
  CoinWallet& wallet = CoinWallet::current();
  const int cash = wallet.balance(CoinWallet::kCurrency);
  if (price < 0 || price > cash) return Outcome::NotEnoughCash;
  try {
    Transaction purchase(engine.database());
    wallet.setBalance(CoinWallet::kCurrency, cash - price);
    engine.settings().SetInt(ownershipKey, 1);
    purchase.commit();
  } catch (const std::runtime_error& e) {
    // The file rolled back: the run must not believe otherwise.
    wallet.setBalance(CoinWallet::kCurrency, cash);
    engine.settings().SetInt(ownershipKey, 0);
    Log::warning(std::string("Bike purchase not stored: ") + e.what());
    PlayerData::currency = cash;
    return Outcome::NotStored;
  }
  PlayerData::currency = cash - price;
  return Outcome::Bought;
}

}  // namespace ct::shop
