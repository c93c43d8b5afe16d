#pragma once
#include "runtime/Component.h"

namespace ct {

// The ownership marker on each bike model of the model shop: owned when the saved integer
// under the model's name is 1, priced from the showroom's price table.
class isItemPurchased : public Behaviour<isItemPurchased> {
 public:
  bool isItemBuy = false;
  int price = 0;

  void Awake() override;
};

}  // namespace ct
