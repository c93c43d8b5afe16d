/*
 * Stores a level's pay by making the wallet and score writes inside one database transaction. A
 * std::runtime_error from it ends here as a warning, so the caller carries on without being told.
 */
#include "game/gameplay/Payout.h"

#include <stdexcept>
#include <string>

#include "game/progress/CoinWallet.h"
#include "game/progress/SavedKeys.h"
#include "runtime/Database.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/SavedSettings.h"

namespace ct {

void payLevel(Engine& engine, int levelCoins, int totalScore) {
  CoinWallet& wallet = CoinWallet::current();
  try {
    engine.database().transact([&] {
      wallet.add(CoinWallet::kCoins, levelCoins);
      engine.settings().SetInt(keys::TotalScore, totalScore);
    });
  } catch (const std::runtime_error& e) {
    Log::warning(std::string("Level payment not stored: ") + e.what());
  }
}

}  // namespace ct
