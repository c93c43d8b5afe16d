#pragma once
#include <string_view>

namespace ct {

class Engine;

// Buying a bike with cash ("currency"). The new balance and the bike's ownership key reach
// the settings file in one transaction, so a crash keeps both or neither, and a price above
// the balance (or a negative one) is refused: no purchase takes the balance below 0.
namespace shop {

enum class Outcome { Bought, AlreadyOwned, NotEnoughCash, NotStored };

Outcome buyWithCash(Engine& engine, int price, std::string_view ownershipKey);

}  // namespace shop
}  // namespace ct
