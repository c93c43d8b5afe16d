#include "app/cli/Words.h"

namespace ct::cli {

std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  while (!s.empty()) {
    const auto start = s.find_first_not_of(" \t");
    if (start == std::string_view::npos) break;
    s.remove_prefix(start);
    const auto end = s.find_first_of(" \t");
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
