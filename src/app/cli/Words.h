#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <optional>
#include <utility>
#include <vector>

namespace ct::cli {

// A command's argument split at runs of spaces and tabs; the views point into `s`.
std::vector<std::string_view> words(std::string_view s);

// The first word of `s` and the rest after the spaces and tabs that follow it.
std::pair<std::string_view, std::string_view> firstWord(std::string_view s);

// A path followed by numbers, read from the end of the line so that the path may hold spaces
// ("Sport Bike Turntable 200 0"). Between `least` and `most` trailing words that read as
// finite numbers are taken; with a choice, the split whose path `names` an object wins, then
// the one with more numbers. Nothing when fewer than `least` numbers follow a path.
struct PathAndNumbers {
  std::string_view path;
  std::vector<std::string_view> numbers;
};
std::optional<PathAndNumbers> pathAndNumbers(std::string_view s, std::size_t least, std::size_t most,
                                             const std::function<bool(std::string_view)>& names);

// Two paths one after the other, each of which may hold spaces: the first split at a space
// where both name an object, else the split at the first space.
std::pair<std::string_view, std::string_view> twoPaths(std::string_view s,
                                                       const std::function<bool(std::string_view)>& names);

// The text between double quotes, as failures show what they were given.
std::string inQuotes(std::string_view s);

}  // namespace ct::cli
