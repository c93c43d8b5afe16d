#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ct::cli {

// A command's argument split at runs of spaces and tabs; the views point into `s`.
std::vector<std::string_view> words(std::string_view s);

// The first word of `s` and the rest after the spaces and tabs that follow it.
std::pair<std::string_view, std::string_view> firstWord(std::string_view s);

// The text between double quotes, as failures show what they were given.
std::string inQuotes(std::string_view s);

}  // namespace ct::cli
