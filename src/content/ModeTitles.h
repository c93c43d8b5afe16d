#pragma once
#include <string>
#include <string_view>

#include "game/progress/SavedKeys.h"

namespace ct {

// What the screens call a mode: the saved value stays as the levels know it ("Cofee"), the
// player reads the word spelt right.
inline std::string modeTitle(std::string_view mode) {
  if (mode == keys::mode::Cofee) return "Coffee";
  return std::string(mode);
}

}  // namespace ct
