#include "game/gameplay/Payout.h"

#include <stdexcept>
#include <string>

#include "game/progress/CoinWallet.h"
#include "game/progress/SavedKeys.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/SavedSettings.h"
#include "runtime/Transaction.h"

namespace ct {

void payLevel(Engine& engine, int levelCoins, int totalScore) {
  CoinWallet& wallet = CoinWallet::current();
  const int coins = CoinWallet::saturatingAdd(wallet.balance(CoinWallet::kCoins), levelCoins);
  try {
    Transaction payment(engine.database());
    wallet.setBalance(CoinWallet::kCoins, coins);
    engine.settings().SetInt(keys::TotalScore, totalScore);
    payment.commit();
  } catch (const std::runtime_error& e) {
    Log::warning(std::string("Level payment not stored: ") + e.what());
  }
}

}  // namespace ct
