/*
 * Fills the marker at Awake, leaving it not owned or priced 0 where the settings or the price
 * table give nothing.
 */
#include "game/shop/isItemPurchased.h"

#include "game/shop/BikePrices.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"

namespace ct {

void isItemPurchased::Awake() {
  if (engine().settings().GetInt(gameObject().name) == 1) isItemBuy = true;
  if (auto p = BikePrices::of(gameObject().name)) price = *p;
}

}  // namespace ct
