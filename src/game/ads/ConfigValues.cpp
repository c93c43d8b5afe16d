/*
 * Parses the text values of the advert configuration into lists, booleans and integers. List
 * entries keep their white space, while the two scalar parsers trim it first and answer nullopt
 * for text they can't read in full.
 */
#include "game/ads/ConfigValues.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace ct::ads {
namespace {

std::string_view trimmed(std::string_view text) {
  // isspace is undefined for negative values, which a plain char may hold for non-ASCII bytes,
  // hence the cast.
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::vector<std::string> cutList(std::string_view value) {
  std::vector<std::string> entries;
  for (;;) {
    const auto comma = value.find(',');
    entries.emplace_back(value.substr(0, comma));
    if (comma == std::string_view::npos) return entries;
    value.remove_prefix(comma + 1);
  }
}

BoundedList cutList(std::string_view value, std::size_t limit) {
  BoundedList list;
  while (list.entries.size() < limit) {
    const auto comma = value.find(',');
    list.entries.emplace_back(value.substr(0, comma));
    if (comma == std::string_view::npos) {
      list.total = list.entries.size();
      return list;
    }
    value.remove_prefix(comma + 1);
  }
  // The loop removed the comma after the last entry taken, so the rest holds one entry more than
  // it has commas. "a,b,c,d" with limit 2 leaves "c,d": 2 + 1 + 1 = 4.
  list.total = list.entries.size() + 1 + static_cast<std::size_t>(std::count(value.begin(), value.end(), ','));
  return list;
}

std::optional<bool> parseBoolean(std::string_view text) {
  std::string word(trimmed(text));
  for (auto& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (word == "true") return true;
  if (word == "false") return false;
  return std::nullopt;
}

std::optional<int> parseInteger(std::string_view text) {
  text = trimmed(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // from_chars reads a minus sign itself, so without this test "+-5" would pass as -5.
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Requiring the end to be reached refuses "12a", where from_chars stops after 12 and reports no
  // error.
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace ct::ads
