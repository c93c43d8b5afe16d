#pragma once
#include <functional>

namespace ct {

class Engine;
class SavedSettings;

// Spending coins on something the game keeps in saved settings (a vehicle, a colour, an
// outfit). The new balance and the keys reach the settings file in one transaction, so a
// crash keeps both or neither, and a price above the balance is refused: no balance goes
// below 0. A write the disk refuses is logged; the file keeps its earlier values.
namespace purchase {

enum class Outcome { Bought, NotEnoughCoins, NotStored };

// `store` writes the item's keys; it runs inside the transaction.
Outcome buy(Engine& engine, int price, const std::function<void(SavedSettings&)>& store);

// The balance rises to `floor` if it is lower; a higher balance stays as it is.
void raiseCoinsTo(Engine& engine, int floor, const std::function<void(SavedSettings&)>& store = {});

}  // namespace purchase
}  // namespace ct
