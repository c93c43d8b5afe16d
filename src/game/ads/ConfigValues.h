#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ct::ads {

// The value syntax of the advert configuration.
// A list: cut at every comma, entries untrimmed, empty entries kept ("" gives one empty entry).
std::vector<std::string> cutList(std::string_view value);

// The most entries the game takes from one list of the document: a network order is tried
// entry by entry in one frame, and every promotion position is two saved keys and a download.
inline constexpr std::size_t kMaxOrderEntries = 32;
inline constexpr std::size_t kMaxPromoEntries = 32;

struct BoundedList {
  std::vector<std::string> entries;  // the first `limit` entries, cut as cutList does
  std::size_t total = 0;             // how many the value holds
  bool cut() const { return total > entries.size(); }
};
// Cuts at most `limit` entries and only counts the rest, so a long value costs one scan.
BoundedList cutList(std::string_view value, std::size_t limit);
// "true" or "false" in any letter case, white space around allowed.
std::optional<bool> parseBoolean(std::string_view text);
// Optional sign and decimal digits that fit 32 bits, white space around allowed.
std::optional<int> parseInteger(std::string_view text);

}  // namespace ct::ads
