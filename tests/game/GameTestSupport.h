#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/Scenes.h"
#include "game/progress/LevelData.h"
#include "game/progress/ProgressCodec.h"
#include "runtime/AtomicFile.h"
#include "runtime/Engine.h"
#include "runtime/SavedSettings.h"
#include "support/TempDir.h"

namespace ct::test {

// A fresh engine with the game's scenes on a data folder of its own.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  void TearDown() override { engine.reset(); }
  // A new run of the game on the same data folder.
  void start() {
    engine.reset();
    engine = std::make_unique<Engine>(EngineOptions{dir});
    registerScenes(*engine);
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Step(1.0f / 60.0f);
  }
  // The scene is built and its components have started.
  void load(const std::string& scene) {
    ASSERT_TRUE(engine->scenes().LoadScene(scene));
    step(2);
  }
  SavedSettings& settings() { return engine->settings(); }

  static LevelData record(std::vector<int> stars, std::vector<int> unlocked, bool firstTime = false) {
    LevelData d;
    d.setStars(StarArray(stars.begin(), stars.end()));
    d.setLevels(FlagArray(unlocked.begin(), unlocked.end()));
    d.setHighScore(0);
    d.setIsGameStartedFirstTime(firstTime);
    return d;
  }
  void writeProgress(const std::string& group, const LevelData& d) { writeRaw(group, encodeLevelData(d)); }
  void writeRaw(const std::string& group, const std::string& bytes) {
    ASSERT_FALSE(writeFileAtomic(dir / (group + ".dat"), bytes).has_value());
  }
  std::optional<LevelData> readProgress(const std::string& group) {
    auto bytes = readFileBounded(dir / (group + ".dat"), 1 << 20);
    if (!bytes) return std::nullopt;
    return decodeLevelData(*bytes).data;
  }

  TempDir folder;
  const std::filesystem::path& dir = folder.path();
  std::unique_ptr<Engine> engine;
};

}  // namespace ct::test
