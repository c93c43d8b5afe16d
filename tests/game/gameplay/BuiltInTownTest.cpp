/*
 * Checks that the game still builds and plays its levels when an asset file is gone. The tests
 * work on a temporary copy of the assets, delete one file from it, load a scene, and then read
 * both the scene and the log to see that the built-in replacement came in. The file must go before
 * load(), since the scene is built there.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "game/GameTestSupport.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelAutopilot.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/ui/Button.h"

namespace ct::test {
namespace {

// The game's assets, less the files named: the scenes build on what is built in instead.
class WithoutTownFiles : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Copying first lets remove() delete from the temporary folder while the real assets stay
    // whole for other tests.
    for (const auto& entry : std::filesystem::directory_iterator(COURIER_ASSET_DIR))
      std::filesystem::copy(entry.path(), assets.path() / entry.path().filename(),
                            std::filesystem::copy_options::recursive);
    // The variable belongs to the whole process; without the unsetenv in TearDown() later tests
    // would look in this fixture's folder.
    setenv("COURIER_ASSETS", assets.path().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("COURIER_ASSETS");
    GameTest::TearDown();
  }
  void remove(const char* file) { std::filesystem::remove(assets.path() / file); }
  void click(const std::string& name) {
    for (auto* o : engine->FindAll(name))
      if (auto* b = o->GetComponent<Button>(); b && o->activeInHierarchy()) {
        b->Click();
        return;
      }
    FAIL() << "no active button " << name;
  }
  void wait(float seconds) { step(static_cast<int>(seconds * 60)); }

  TempDir assets;
};

TEST_F(WithoutTownFiles, EveryTownSceneBuildsTheBuiltInTown) {
  remove("town.xml");
  for (const char* scene : {"MainScene", "BikeParking", "MadLevel"}) {
    SCOPED_TRACE(scene);
    LogCapture log;
    load(scene);
    EXPECT_NE(engine->Find("Town"), nullptr);
    EXPECT_FALSE(engine->FindAll("Building").empty());
    EXPECT_TRUE(log.contains("Asset town.xml not used: the built-in town is built instead"));
  }
}

TEST_F(WithoutTownFiles, TheBuiltInLevelCanBePlayedToTheEnd) {
  remove("levels.xml");
  settings().SetString("Mode", "Cofee");
  settings().SetInt("CurrentLevel", 1);
  LogCapture log;
  load("MainScene");
  EXPECT_TRUE(log.contains("Asset levels.xml not used: the built-in level is played instead"));
  GameManager& gm = *GameManager::Ins.get();
  ASSERT_EQ(gm.Levels.size(), 1u);
  wait(4);
  click("Answer");
  wait(1);
  click("Start");
  EXPECT_FALSE(gm.LevelFailWindow->activeInHierarchy());
  LevelAutopilot pilot(*engine);
  auto outcome = LevelAutopilot::Outcome::Playing;
  // At most 120 x 60 = 7200 frames, two minutes of play: a ride that gets stuck leaves the loop as
  // Playing and fails the check below.
  for (int frame = 0; frame < 120 * 60 && outcome == LevelAutopilot::Outcome::Playing; ++frame) {
    outcome = pilot.step();
    step();
  }
  EXPECT_EQ(outcome, LevelAutopilot::Outcome::Completed);
  EXPECT_FALSE(log.contains("level_fail"));
}

}  // namespace
}  // namespace ct::test
