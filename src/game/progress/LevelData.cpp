/*
 * Normalises the unlock flags in place before moving them in; absent stays absent.
 */
#include "game/progress/LevelData.h"

namespace ct {

void LevelData::setLevels(std::optional<FlagArray> levels) {
  if (levels) {
    for (auto& flag : *levels) flag = static_cast<std::uint8_t>(flag != 0);
  }
  Levels = std::move(levels);
}

}  // namespace ct
