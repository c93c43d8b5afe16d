/*
 * Splits command arguments into words, paths and numbers without copying the text, so results are
 * valid only while the caller's string lives. Where spaces make a line ambiguous, the caller's
 * `names` test decides between the possible splits, with a fixed fallback when none fits.
 */
#include "app/cli/Words.h"

#include <charconv>
#include <cmath>

namespace ct::cli {

std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  while (!s.empty()) {
    const auto start = s.find_first_not_of(" \t");
    if (start == std::string_view::npos) break;
    s.remove_prefix(start);
    const auto end = s.find_first_of(" \t");
    // For the last word `end` is npos, and substr then takes all that is left.
    out.push_back(s.substr(0, end));
    if (end == std::string_view::npos) break;
    s.remove_prefix(end);
  }
  return out;
}

std::pair<std::string_view, std::string_view> firstWord(std::string_view s) {
  const auto space = s.find_first_of(" \t");
  if (space == std::string_view::npos) return {s, {}};
  std::string_view rest = s.substr(space);
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  return {s.substr(0, space), rest};
}

namespace {

bool isNumber(std::string_view word) {
  double value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // from_chars also reads "inf" and "nan"; the finite check leaves such words to the path.
  return ec == std::errc{} && end == word.data() + word.size() && std::isfinite(value);
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<PathAndNumbers> pathAndNumbers(std::string_view s, std::size_t least, std::size_t most,
                                             const std::function<bool(std::string_view)>& names) {
  const auto all = words(s);
  std::size_t trailing = 0;
  while (trailing < most && trailing + 1 < all.size() && isNumber(all[all.size() - 1 - trailing])) ++trailing;
  if (trailing < least) return std::nullopt;
  auto split = [&](std::size_t count) {
    PathAndNumbers out;
    // The word is a view into `s`, so the distance between the two data pointers is the offset
    // where the path ends. This keeps the path's inner spacing as typed.
    const auto& firstNumber = count ? all[all.size() - count] : std::string_view{};
    out.path = count ? trimmed(s.substr(0, static_cast<std::size_t>(firstNumber.data() - s.data()))) : trimmed(s);
    out.numbers.assign(all.end() - static_cast<std::ptrdiff_t>(count), all.end());
    return out;
  };
  // Counts down from `trailing` to `least`. For "Bike 200 0" with 1 to 2 numbers it tries the path
  // "Bike" first, then "Bike 200".
  for (std::size_t count = trailing + 1; count-- > least;)
    if (auto candidate = split(count); names(candidate.path)) return candidate;
  // No path was recognised, so the split with the most numbers is returned and the caller has a
  // path to report.
  return split(trailing);
}

std::pair<std::string_view, std::string_view> twoPaths(std::string_view s,
                                                       const std::function<bool(std::string_view)>& names) {
  // Trimmed first so that offsets below count from the first word. "Sport Bike Ramp" is then tried
  // as "Sport" and "Bike Ramp", next as "Sport Bike" and "Ramp".
  s = trimmed(s);
  for (const auto word : words(s)) {
    const auto at = static_cast<std::size_t>(word.data() + word.size() - s.data());
    // After the last word nothing is left for a second path.
    if (at >= s.size()) break;
    const auto first = s.substr(0, at), second = trimmed(s.substr(at));
    if (names(first) && names(second)) return {first, second};
  }
  return firstWord(s);
}

std::string inQuotes(std::string_view s) {
  // Built by appends: GCC 12 warns of an overlap that cannot happen in "\"" + std::string(s).
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  out += s;
  out += '"';
  return out;
}

}  // namespace ct::cli
