#include "game/progress/LevelData.h"

namespace ct {

void LevelData::setLevels(std::optional<FlagArray> levels) {
  if (levels) {
    for (auto& flag : *levels) flag = flag != 0 ? 1 : 0;
  }
  Levels = std::move(levels);
}

}  // namespace ct
