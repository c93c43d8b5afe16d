#pragma once

namespace ct {

class Engine;

// Pays a finished level: the wallet's "coins" grow by `levelCoins` and "TotalScore" becomes
// `totalScore`, in one transaction of the settings database, so a crash keeps both or neither.
// A write the disk refuses is logged; the file then keeps its earlier values.
void payLevel(Engine& engine, int levelCoins, int totalScore);

}  // namespace ct
