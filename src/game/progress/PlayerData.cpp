#include "game/progress/PlayerData.h"

#include "game/progress/CoinWallet.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/SavedSettings.h"

namespace ct {

int PlayerData::GetCurrency() {
  currency = CoinWallet::current().balance(CoinWallet::kCurrency);
  return currency;
}

// Both change the balance the file holds, not the copy read earlier: another change made
// meanwhile is never undone.
void PlayerData::AddCurrency(int amount) { currency = CoinWallet::current().add(CoinWallet::kCurrency, amount); }

void PlayerData::DeductCurrency(int amount) {
  if (currency >= 1) currency = CoinWallet::current().add(CoinWallet::kCurrency, -static_cast<long long>(amount));
}

void PlayerData::SaveCurrency() { CoinWallet::current().setBalance(CoinWallet::kCurrency, currency); }

void PlayerData::LoadCurrency() {
  currency = CoinWallet::current().balance(CoinWallet::kCurrency);
  Log::info("load currency");
}

void PlayerData::ClearData() {
  currency = startingCurrency;
  SaveCurrency();
  Log::info("Player data has been reset.");
}

void PlayerData::Unlock(std::string_view name) { Engine::current().settings().SetInt(name, 1); }

}  // namespace ct
