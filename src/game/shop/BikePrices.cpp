/*
 * Keeps one price table for the whole program, filled with built-in prices on first use.
 */
#include "game/shop/BikePrices.h"

namespace ct {
namespace {

std::map<std::string, int, std::less<>>& current() {
  static std::map<std::string, int, std::less<>> table = BikePrices::builtIn();
  return table;
}

}  // namespace

std::map<std::string, int, std::less<>> BikePrices::builtIn() {
  return {{"Motorbike2", 4000}, {"Motorbike3", 8000}, {"bike4", 10000}, {"bike5", 15000}};
}

// A bike without a price gives nullopt, not 0.
std::optional<int> BikePrices::of(std::string_view name) {
  const auto& t = current();
  if (auto it = t.find(name); it != t.end()) return it->second;
  return std::nullopt;
}

// Replaces the whole table: built-in prices absent from the new one are gone.
void BikePrices::set(std::map<std::string, int, std::less<>> table) { current() = std::move(table); }

const std::map<std::string, int, std::less<>>& BikePrices::table() { return current(); }

}  // namespace ct
