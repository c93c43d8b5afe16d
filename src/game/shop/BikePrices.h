#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ct {

// The bike showroom's price table by bike name: the shown price and the purchase price.
// The scene loads it from assets/bikes.xml; until then it holds the built-in prices.
class BikePrices {
 public:
  static std::optional<int> of(std::string_view name);
  static void set(std::map<std::string, int, std::less<>> table);
  static const std::map<std::string, int, std::less<>>& table();
  static std::map<std::string, int, std::less<>> builtIn();
};

}  // namespace ct
