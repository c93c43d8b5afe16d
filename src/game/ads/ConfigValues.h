#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ct::ads {

// The value syntax of the advert configuration.
// A list: cut at every comma, entries untrimmed, empty entries kept ("" gives one empty entry).
std::vector<std::string> cutList(std::string_view value);
// "true" or "false" in any letter case, white space around allowed.
std::optional<bool> parseBoolean(std::string_view text);
// Optional sign and decimal digits that fit 32 bits, white space around allowed.
std::optional<int> parseInteger(std::string_view text);

}  // namespace ct::ads
