/*
 * Encodes hand-set level progress and writes it to a data folder as a save file.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>

#include "game/progress/LevelData.h"
#include "game/progress/ProgressCodec.h"
#include "runtime/AtomicFile.h"

namespace ct::test {

// The "Cofee"/"Free" group with levels 1-4 open and 3, 2, 1 and 0 stars on them.
inline void saveFourOpenLevels(const std::filesystem::path& dataFolder) {
  LevelData progress;
  // Index 0 is level 1, so level 4, open without stars, keeps its 0 in stars[3].
  StarArray stars(25, 0);
  stars[0] = 3, stars[1] = 2, stars[2] = 1;
  FlagArray levels(25, 0);
  levels[0] = levels[1] = levels[2] = levels[3] = 1;
  progress.setStars(stars);
  progress.setLevels(levels);
  std::filesystem::create_directories(dataFolder);
  // A failed write returns from this helper alone; the calling test runs on.
  ASSERT_FALSE(writeFileAtomic(dataFolder / "Cofee_Free.dat", encodeLevelData(progress)));
}

}  // namespace ct::test
