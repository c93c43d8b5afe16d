#pragma once
#include <string_view>

namespace ct {

// Class-wide wrapper around the "currency" balance of the parking levels and bike shops.
class PlayerData {
 public:
  static inline int currency = 0;
  static inline int startingCurrency = 0;

  static int GetCurrency();
  static void AddCurrency(int amount);
  static void DeductCurrency(int amount);
  static void SaveCurrency();
  static void LoadCurrency();
  static void ClearData();
  static void Unlock(std::string_view name);
};

}  // namespace ct
