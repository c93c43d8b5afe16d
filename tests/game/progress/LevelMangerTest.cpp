/*
 * Drives the level store through loaded scenes and compares its fields with the progress file it
 * reads and writes. A test usually writes a record or raw bytes first, opens the level map for a
 * mode, and reaches the store through LevelManger::ins. Completing a level passes its number
 * through the settings and its stars through the call, after which the file is read back. Level
 * numbers count from 1 while the Stars and Levels arrays count from 0, so level 4 is index 3.
 */
#include "game/progress/LevelManger.h"

#include "game/GameTestSupport.h"
#include "game/progress/SavedKeys.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"

namespace ct::test {
namespace {

class LevelMangerTest : public GameTest {
 protected:
  // The mode has to be in the settings before the scene loads, since the store picks its file and
  // level count from it on loading.
  LevelManger& openMap(std::string_view mode) {
    settings().SetString(keys::Mode, mode);
    load("LevelSelection");
    return *LevelManger::ins.get();
  }
  // Completes `level` as the level map and the result panel would.
  void complete(int level, int stars) {
    // LevelCompleted receives just the stars, so the level number must be stored first or the
    // result would go to the level completed before.
    settings().SetInt(keys::Complete, level);
    LevelManger::ins->LevelCompleted(stars);
  }
  // The level map's button for level n can be clicked.
  bool clickable(int n) {
    // A missing object or a missing Button component counts as not clickable, so a wrong path
    // fails the expectation instead of crashing.
    GameObject* button = engine->Find("Content/" + std::to_string(n));
    auto* b = button ? button->GetComponent<Button>() : nullptr;
    return b && b->interactable;
  }
};

TEST_F(LevelMangerTest, FirstStartCreatesTheGroupWithLevelOneOpen) {
  LevelManger& store = openMap("Cofee");
  EXPECT_EQ(store.filename, "Cofee_Free");
  EXPECT_EQ(store.TotalLevels, 25);
  EXPECT_EQ(store.currentLevel, 1);
  auto saved = readProgress("Cofee_Free");
  ASSERT_TRUE(saved);
  // The expected flags are a 1 followed by 24 zeros: level 1 open, the rest locked.
  FlagArray levels(25, 0);
  levels[0] = 1;
  EXPECT_EQ(saved->getLevels(), levels);
  EXPECT_EQ(saved->getStars(), StarArray(25, 0));
  EXPECT_FALSE(saved->getIsGameStartedFirstTime());
}

TEST_F(LevelMangerTest, UnreadableFilesStartTheGroupAnew) {
  const std::string valid = encodeLevelData(record({3, 2, 1}, {1, 1, 1}));
  const std::vector<std::pair<const char*, std::string>> damaged = {
      {"empty", ""},
      {"truncated", valid.substr(0, valid.size() / 2)},
      {"random", std::string("\x17\x99\x02\x00garbage\xff\x00\x11", 15)},
  };
  for (const auto& [what, bytes] : damaged) {
    SCOPED_TRACE(what);
    start();
    writeRaw("Cofee_Free", bytes);
    LevelManger& store = openMap("Cofee");
    EXPECT_EQ(store.currentLevel, 1);
    EXPECT_EQ(store.Stars, StarArray(25, 0));
    ASSERT_TRUE(readProgress("Cofee_Free")) << "the fresh record is written at once";
  }
}

TEST_F(LevelMangerTest, KeepsFilesTheReferenceReaderOpens) {
  // The file ends with three flags and the end byte, so size() - 3 is the middle flag and level 2
  // is the one stored as 2.
  std::string flagTwo = encodeLevelData(record({3, 2, 1}, {1, 1, 1}));
  // The level flags are the last three bytes before the message end.
  flagTwo[flagTwo.size() - 3] = 2;
  const std::vector<std::pair<const char*, std::string>> files = {
      {"trailing bytes", encodeLevelData(record({3, 2, 1}, {1, 1, 1})) + "xyz"},
      {"a flag stored as 2", flagTwo},
  };
  for (const auto& [what, bytes] : files) {
    SCOPED_TRACE(what);
    start();
    writeRaw("Cofee_Free", bytes);
    LevelManger& store = openMap("Cofee");
    // The three stored flags are set and the levels after them come locked, which makes level 3
    // the current one.
    EXPECT_EQ(store.currentLevel, 3);
    EXPECT_EQ(store.Stars[0], 3);
    EXPECT_EQ(store.Stars[2], 1);
    auto saved = readProgress("Cofee_Free");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->getStars()->at(1), 2) << "the player's progress is not overwritten";
  }
}

TEST_F(LevelMangerTest, ModesShareOrSeparateTheirGroups) {
  // Two open levels make level 2 current for both modes that share this file, while Stunt has no
  // file yet and starts at level 1.
  writeProgress("Cofee_Free", record({3, 0, 0}, {1, 1, 0}));
  const std::vector<std::tuple<const char*, const char*, int, int>> cases = {
      {"Cofee", "Cofee_Free", 25, 2}, {"Free", "Cofee_Free", 25, 2}, {"Stunt", "Stunt", 10, 1}};
  for (const auto& [mode, file, total, current] : cases) {
    SCOPED_TRACE(mode);
    start();
    LevelManger& store = openMap(mode);
    EXPECT_EQ(store.filename, file);
    EXPECT_EQ(store.TotalLevels, total);
    EXPECT_EQ(store.currentLevel, current);
  }
}

TEST_F(LevelMangerTest, CompletionUnlocksTheNextLevelAndReplacesStars) {
  std::vector<int> unlocked(10, 0);
  unlocked[0] = unlocked[1] = unlocked[2] = 1;
  std::vector<int> stars(10, 0);
  stars[0] = 3;
  settings().SetString(keys::Mode, "Other");
  // The scene sets file name and level count itself, so the test does not depend on the groups the
  // level map knows.
  engine->scenes().Register("Custom", [](Engine& e) {
    auto& store = e.CreateObject("Store").AddComponent<LevelManger>();
    store.TotalLevels = 10;
    store.filename = "custom";
    store.zigzag = false;
  });
  writeProgress("custom", record(stars, unlocked));
  load("Custom");
  LevelManger& store = *LevelManger::ins.get();
  ASSERT_EQ(store.currentLevel, 3);

  // Level 3 was already open, so finishing level 2 changes one star entry and must leave level 4,
  // at index 3, locked.
  complete(2, 1);
  auto saved = readProgress("custom");
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ((*saved->getStars())[1], 1);
  EXPECT_EQ((*saved->getLevels())[2], 1);
  EXPECT_EQ((*saved->getLevels())[3], 0);

  complete(3, 2);
  saved = readProgress("custom");
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ((*saved->getStars())[2], 2);
  EXPECT_EQ((*saved->getLevels())[3], 1) << "level 4 is unlocked";

  // Level 1 holds 3 stars, and a replay with 1 must not lower them; level 2 then goes from 1 to 3.
  complete(1, 1);
  EXPECT_EQ((*readProgress("custom")->getStars())[0], 3) << "a worse replay keeps the best result";
  complete(2, 3);
  EXPECT_EQ((*readProgress("custom")->getStars())[1], 3) << "a better one raises it";
  EXPECT_EQ(store.currentLevel, 3) << "only the next store computes it again";
}

TEST_F(LevelMangerTest, CompletionReloadsTheActiveScene) {
  openMap("Cofee");
  complete(1, 3);
  // The reload takes effect during this step, and the values below belong to the store after it:
  // level 2 is open, so it is the current one.
  step();
  EXPECT_EQ(engine->scenes().activeSceneName(), "LevelSelection");
  EXPECT_EQ(LevelManger::ins->currentLevel, 2);
  EXPECT_EQ(LevelManger::ins->Stars[0], 3);
}

TEST_F(LevelMangerTest, WithEveryLevelOpenStarsAreStillRecordedUpToTheLastLevel) {
  writeProgress("Stunt", record(std::vector<int>(10, 1), std::vector<int>(10, 1)));
  openMap("Stunt");
  complete(4, 3);
  // Level 10 is the last of the group: its stars are stored, but there is no entry after it to
  // unlock.
  complete(10, 2);
  auto saved = readProgress("Stunt");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->getStars(), StarArray({1, 1, 1, 3, 1, 1, 1, 1, 1, 2}));
  EXPECT_EQ(saved->getLevels(), FlagArray(10, 1)) << "no level beyond the last";
}

// Records written with fewer levels than the group has (by another writer, or an older
// game) play on: the missing levels come locked, without stars, level 1 always open.
TEST_F(LevelMangerTest, AShortRecordIsExtendedToTheGroup) {
  struct Case {
    const char* name;
    std::vector<int> stars, unlocked;
    bool arrays;        // false: both arrays stored as null
    int openAfterLevel;  // the level completed next: the one after it opens
  };
  const std::vector<Case> cases = {
      {"four levels, the last one finished", {3, 2, 1, 2}, {1, 1, 1, 1}, true, 4},
      {"stars short only", {3}, std::vector<int>(25, 0), true, 1},
      {"empty arrays", {}, {}, true, 1},
      {"absent arrays", {}, {}, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    LevelData stored = record(c.stars, c.unlocked);
    if (!c.arrays) {
      // An absent array is stored differently from an empty one, so both forms need a case of
      // their own.
      stored.setStars(std::nullopt);
      stored.setLevels(std::nullopt);
    }
    writeProgress("Cofee_Free", stored);
    LevelManger& store = openMap("Cofee");
    ASSERT_EQ(store.Stars.size(), 25u);
    ASSERT_EQ(store.Levels.size(), 25u);
    EXPECT_EQ(store.Levels[0], 1) << "level 1 is always open";
    for (std::size_t i = 0; i < c.stars.size(); ++i) EXPECT_EQ(store.Stars[i], c.stars[i]) << i;
    // Starts behind the stored flags, but never at index 0, because level 1 is opened whatever the
    // file says. Four stored flags check indexes 4 to 24, no flags check 1 to 24, and 25 flags
    // leave nothing to check.
    for (std::size_t i = std::max<std::size_t>(c.unlocked.size(), 1); i < 25; ++i) {
      EXPECT_EQ(store.Levels[i], 0) << i;
      EXPECT_EQ(store.Stars[i], 0) << i;
    }
    EXPECT_TRUE(clickable(1));
    complete(c.openAfterLevel, 2);
    auto saved = readProgress("Cofee_Free");
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->getLevels()->size(), 25u) << "written whole on the next record";
    ASSERT_EQ(saved->getStars()->size(), 25u);
    // The completed level's number is also the zero-based index of the next level: after level 4,
    // index 4 is level 5.
    EXPECT_EQ((*saved->getLevels())[static_cast<std::size_t>(c.openAfterLevel)], 1);
    // At least 2 and not exactly 2, since the best result stays: level 1 with 3 stored stars keeps
    // 3 after a replay with 2.
    EXPECT_GE((*saved->getStars())[static_cast<std::size_t>(c.openAfterLevel - 1)], 2);
  }
}

TEST_F(LevelMangerTest, ALevelNumberOutsideTheGroupRecordsNothing) {
  openMap("Cofee");
  const std::string before = *readFileBounded(dir / "Cofee_Free.dat", 4096);
  // Covers both sides of the range 1 to 25, with 26 as the first number past the end; the file
  // must stay byte for byte the same.
  for (int bad : {0, -3, 26, 400}) {
    complete(bad, 3);
    EXPECT_EQ(*readFileBounded(dir / "Cofee_Free.dat", 4096), before) << bad;
  }
}

TEST_F(LevelMangerTest, ResetMarksTheFileAndTheNextStoreRebuildsIt) {
  writeProgress("Cofee_Free", record(std::vector<int>(25, 2), std::vector<int>(25, 1)));
  openMap("Cofee").Reset();
  auto saved = readProgress("Cofee_Free");
  ASSERT_TRUE(saved);
  // Reset leaves the old record's replacement to the next store: until the reload the file merely
  // carries the first-start flag.
  EXPECT_TRUE(saved->getIsGameStartedFirstTime());
  EXPECT_EQ(LevelManger::ins->currentLevel, 1);
  step();  // the reload
  saved = readProgress("Cofee_Free");
  EXPECT_FALSE(saved->getIsGameStartedFirstTime());
  EXPECT_EQ(saved->getStars(), StarArray(25, 0));
}

TEST_F(LevelMangerTest, SoundSettingDecidesTheVolumeOnlyWhenOffOrOn) {
  // Each case gives the setting, the volume before and the volume after: 0 forces silence, 1
  // forces full volume, and 0.4 leaves the 0.7 that was there.
  const std::vector<std::tuple<float, float, float>> cases = {{0.0f, 1.0f, 0.0f}, {1.0f, 0.3f, 1.0f}, {0.4f, 0.7f, 0.7f}};
  for (const auto& [sound, before, after] : cases) {
    SCOPED_TRACE(sound);
    start();
    settings().SetFloat(keys::Sound, sound);
    engine->audio().volume = before;
    openMap("Cofee");
    EXPECT_EQ(engine->audio().volume, after);
  }
}

TEST_F(LevelMangerTest, ASecondStoreInOneSceneRemovesItself) {
  settings().SetString(keys::Mode, "Cofee");
  engine->scenes().Register("Two", [](Engine& e) {
    for (const char* name : {"First", "Second"}) {
      auto& store = e.CreateObject(name).AddComponent<LevelManger>();
      store.cofee_free = 5;
      store.zigzag = false;
    }
  });
  load("Two");
  // The first store stays the shared one, and the second takes its whole object with it.
  EXPECT_EQ(LevelManger::ins->name(), "First");
  EXPECT_EQ(engine->Find("Second"), nullptr);
  EXPECT_NE(engine->Find("First"), nullptr);
}

TEST_F(LevelMangerTest, TheStoreOutlastsTheMapIntoTheLevel) {
  openMap("Cofee");
  // The store must survive this scene change, because completion is recorded from the level and
  // not from the map.
  load("MainScene");
  ASSERT_TRUE(LevelManger::ins);
  complete(1, 2);
  EXPECT_EQ((*readProgress("Cofee_Free")->getStars())[0], 2);
  EXPECT_EQ((*readProgress("Cofee_Free")->getLevels())[1], 1);
}

}  // namespace
}  // namespace ct::test
