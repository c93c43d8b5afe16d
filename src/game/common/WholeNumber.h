#pragma once
#include <charconv>
#include <string_view>

namespace ct {

// The decimal whole number the text holds and nothing else; 0 for any other text.
inline int wholeNumber(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc{} && end == text.data() + text.size() ? value : 0;
}

}  // namespace ct
