/*
 * Checks the level map: which buttons are open, what each shows, where the map scrolls to and what
 * a click stores. A test writes a mode and a progress record, loads the scene and reads the
 * buttons, which are named by level number from 1 on. The record holds two lists, stars and open
 * flags, whose index 0 is level 1. The highest open level carries the marker, and later tests swap
 * in scenes or asset folders of their own to reach the icons layout and odd button names.
 */
#include <cstdlib>

#include "content/Assets.h"
#include "content/Sprites.h"
#include "game/GameTestSupport.h"
#include "game/frontend/Levels.h"
#include "game/progress/LevelManger.h"
#include "game/progress/SavedKeys.h"
#include "runtime/GameObject.h"
#include "runtime/render/UiGraph.h"
#include "platform/picture/PictureCodec.h"
#include "runtime/AtomicFile.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Text.h"
#include "support/TempDir.h"

namespace ct::test {
namespace {

class LevelMapTest : public GameTest {
 protected:
  // Both the mode and the record must be stored before the load, as the scene reads them while it
  // comes up.
  void openMap(const LevelData& progress) {
    settings().SetString(keys::Mode, "Cofee");
    writeProgress("Cofee_Free", progress);
    load("LevelSelection");
  }
  GameObject& button(int n) {
    auto* found = engine->Find("Content/" + std::to_string(n));
    EXPECT_NE(found, nullptr) << n;
    return *found;
  }
  // Counts stars that are really visible: one that is active below a hidden parent does not count.
  int starsShown(int n) {
    int shown = 0;
    for (auto* star : button(n).GetComponent<Levels>()->Stars) shown += star->activeInHierarchy();
    return shown;
  }
  bool clickable(int n) { return button(n).GetComponent<Button>()->interactable; }
  bool marker(int n) { return button(n).GetComponent<Levels>()->CurrentLevel->activeInHierarchy(); }
  bool locked(int n) { return button(n).GetComponent<Levels>()->LockIcon->activeInHierarchy(); }
  // A button without a StarSlots row counts as showing none.
  bool slots(int n) {
    Transform* row = button(n).transform().Find("StarSlots");
    return row && row->gameObject().activeInHierarchy();
  }

  // Brings a short list to 25 entries, one per level, so a test only writes the levels it cares
  // about: padded({1}) opens level 1 and leaves 24 closed.
  static std::vector<int> padded(std::vector<int> v, int value = 0) {
    v.resize(25, value);
    return v;
  }
};

TEST_F(LevelMapTest, FirstStartShowsOnlyLevelOneOpen) {
  // Stores the mode but no record, which is what sets a first start apart from openMap.
  settings().SetString(keys::Mode, "Cofee");
  load("LevelSelection");
  EXPECT_TRUE(clickable(1));
  EXPECT_TRUE(marker(1));
  EXPECT_EQ(starsShown(1), 0);
  for (int n = 2; n <= 25; ++n) {
    EXPECT_TRUE(locked(n)) << n;
    EXPECT_FALSE(clickable(n)) << n;
  }
}

TEST_F(LevelMapTest, ButtonsShowStarsMarkerAndLocksFromTheProgress) {
  // Levels 1 to 4 are open and the first three are won with 3, 2 and 1 stars. Level 4 is open
  // without a star, so it carries the marker, and from 5 on all is locked.
  openMap(record(padded({3, 2, 1, 0}), padded({1, 1, 1, 1})));
  const std::vector<std::tuple<int, int, bool, bool>> expected = {
      // level, stars shown, marker, lock
      {1, 3, false, false}, {2, 2, false, false}, {3, 1, false, false}, {4, 0, true, false},
      {5, 0, false, true},  {25, 0, false, true}};
  for (const auto& [n, stars, hasMarker, hasLock] : expected) {
    SCOPED_TRACE(n);
    EXPECT_EQ(starsShown(n), stars);
    // A won level shows its three slots, so one star reads as one of three, not as a stray.
    EXPECT_EQ(slots(n), stars > 0);
    EXPECT_EQ(marker(n), hasMarker);
    EXPECT_EQ(locked(n), hasLock);
    EXPECT_EQ(clickable(n), !hasLock);
  }
  EXPECT_EQ(button(2).transform().Find("LevelNo")->gameObject().GetComponent<Text>()->text, "2");
}

TEST_F(LevelMapTest, WithEveryLevelOpenTheLastShowsTheMarkerNotItsStars) {
  // Level 25 has three stars in the record, yet as the highest open level it shows the marker in
  // their place; 24 shows that the stars were read.
  openMap(record(std::vector<int>(25, 3), std::vector<int>(25, 1)));
  EXPECT_TRUE(marker(25));
  EXPECT_EQ(starsShown(25), 0);
  EXPECT_EQ(starsShown(24), 3);
}

TEST_F(LevelMapTest, TheMapScrollsToTheHighestOpenLevel) {
  openMap(record(padded({}), padded({1, 1, 1, 1, 1, 1, 1})));
  auto* scroll = LevelManger::ins->scroll();
  ASSERT_NE(scroll, nullptr);
  // The highest open level is 7, so the map moves 6 of 25 parts along: 0.24.
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition, 0.0f + 6.0f / 25.0f);
}

// Whatever the highest open level, its button ends whole inside the scroll view, which spans
// the screen, and so does the level before it, the one just won, with its stars.
TEST_F(LevelMapTest, TheCurrentLevelEndsFullyInView) {
  // The picks cover both ends, their neighbours and the middle, since scrolling is most likely to
  // cut a button near an end.
  for (int open : {1, 2, 3, 7, 19, 23, 24, 25}) {
    SCOPED_TRACE(open);
    // Every level before the open one is won with three stars, so the button before it is drawn at
    // its fullest.
    openMap(record(padded(std::vector<int>(static_cast<std::size_t>(open - 1), 3)), padded(std::vector<int>(
                                                                                         static_cast<std::size_t>(open), 1))));
    step(2);
    ASSERT_TRUE(marker(open));
    // Elements that do not matter are skipped below, so without this flag the test would pass even
    // if the button were never drawn.
    bool drawn = false;
    for (const UiElement& e : collectUi(*engine)) {
      if (e.object->name == "Viewport") {
        EXPECT_LE(e.rect.x, 0.0f);
        EXPECT_GE(e.rect.x + e.rect.width, 1280.0f);
      }
      // Climbs from the element through its parents, so the stars and texts on a button count as
      // part of it.
      const auto within = [&](GameObject& root) {
        for (Transform* t = &e.object->transform(); t; t = t->parent())
          if (&t->gameObject() == &root) return true;
        return false;
      };
      // Level 1 has no level before it. For the previous button everything on it is checked, for
      // the current one just the button's own rectangle.
      const bool previous = open > 1 && within(button(open - 1));
      if (e.object != &button(open) && !previous) continue;
      drawn |= e.object == &button(open);
      // Only left and right are compared, since the map scrolls sideways.
      EXPECT_GE(e.rect.x, e.clip.x) << e.object->name;
      EXPECT_LE(e.rect.x + e.rect.width, e.clip.x + e.clip.width) << e.object->name;
    }
    EXPECT_TRUE(drawn);
  }
}

TEST_F(LevelMapTest, ClickingALevelHandsItToTheLoadingScreen) {
  openMap(record(padded({}), padded({1, 1, 1, 1, 1, 1, 1})));
  // The button's number reaches both keys unchanged, counted from 1.
  ASSERT_TRUE(button(7).GetComponent<Button>()->Click());
  step();
  EXPECT_EQ(settings().GetInt(keys::CurrentLevel), 7);
  EXPECT_EQ(settings().GetInt(keys::Complete), 7);
  EXPECT_EQ(engine->scenes().activeSceneName(), "Loading");
}

TEST_F(LevelMapTest, ALockedButtonDoesNotClick) {
  openMap(record(padded({}), padded({1})));
  EXPECT_FALSE(button(2).GetComponent<Button>()->Click());
  // The step gives a scene change time to happen, so staying on the map means that none was asked
  // for.
  step();
  EXPECT_EQ(engine->scenes().activeSceneName(), "LevelSelection");
  EXPECT_FALSE(settings().HasKey(keys::CurrentLevel));
}

TEST_F(LevelMapTest, AShorterStoredRecordLeavesTheMissingLevelsLocked) {
  // The record knows three levels, the map has 25. Levels 4 to 25 have no entry and must read as
  // locked instead of being looked up past the end of the lists.
  openMap(record({2, 0, 0}, {1, 1, 0}));
  EXPECT_EQ(LevelManger::ins->TotalLevels, 25);
  EXPECT_EQ(starsShown(1), 2);
  EXPECT_TRUE(marker(2));
  EXPECT_TRUE(locked(4));
  EXPECT_TRUE(locked(25));
}

TEST_F(LevelMapTest, TheIconLayoutDoesNotScroll) {
  settings().SetString(keys::Mode, "Cofee");
  // Builds the usual scene and then changes the layout before it runs. The scroll position is
  // preset to 0.5: with level 3 open, scrolling would move it to 2/25 = 0.08, so finding 0.5 shows
  // that it was left alone.
  engine->scenes().Register("IconMap", [](Engine& e) {
    scenes::buildLevelSelection(e);
    GameObject& storeObject = *e.FindAll("LevelManger").back();
    auto* store = storeObject.GetComponent<LevelManger>();
    store->zigzag = false;
    store->icons = true;
    storeObject.GetComponent<ScrollRect>()->horizontalNormalizedPosition = 0.5f;
  });
  writeProgress("Cofee_Free", record(padded({2}), padded({1, 1, 1})));
  load("IconMap");
  EXPECT_FLOAT_EQ(LevelManger::ins->scroll()->horizontalNormalizedPosition, 0.5f);
  EXPECT_EQ(starsShown(1), 2);
  EXPECT_TRUE(marker(3));
}

// Each button of the icons layout shows its level's picture from assets/.
TEST_F(LevelMapTest, TheIconLayoutShowsThePicturesOfTheAssets) {
  TempDir assetsFolder;
  std::filesystem::create_directories(assetsFolder / "sprites");
  // The first and third level share a picture, so a picture has to be found by its name and not by
  // its place among the files.
  const std::vector<std::string> names = {"maptest_red", "maptest_green", "maptest_red"};
  for (const auto& [name, red] : {std::pair{"maptest_red", 255}, std::pair{"maptest_green", 0}}) {
    // Four pixels of four bytes make 16, all starting at 255. The loop sets every fourth byte, the
    // red one, so the two pictures differ in red alone.
    Picture picture{2, 2, std::vector<std::uint8_t>(16, 255)};
    for (std::size_t i = 0; i < 16; i += 4) picture.rgba[i] = static_cast<std::uint8_t>(red);
    // writeFileAtomic answers with something that is true on failure, hence the ASSERT_FALSE.
    ASSERT_FALSE(writeFileAtomic(assetsFolder / "sprites" / (std::string(name) + ".png"), encodePng(picture).bytes));
  }
  std::string xml = R"(<LevelSelection zigzag="false" icons="true">)";
  for (const auto& name : names) xml += "<Icon sprite=\"" + name + "\"/>";
  ASSERT_FALSE(writeFileAtomic(assetsFolder / "levelmap.xml", xml + "</LevelSelection>"));
  // Has to be set before the map is opened, and is removed straight afterwards so that later tests
  // do not look into a folder that is gone.
  setenv("COURIER_ASSETS", assetsFolder.path().c_str(), 1);
  openMap(record(padded({2}), padded({1, 1})));
  unsetenv("COURIER_ASSETS");

  ASSERT_EQ(LevelManger::ins->icon.size(), names.size());
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    const SpriteRef& shown = button(n).GetComponent<Image>()->sprite;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->name, names[static_cast<std::size_t>(n - 1)]);
    ASSERT_TRUE(shown->picture);
    // The first byte is the red of the first pixel, which tells whether the right file was decoded
    // and not just the right name kept.
    EXPECT_EQ(shown->picture->rgba[0], n == 2 ? 0 : 255);
  }
  EXPECT_NE(button(4).GetComponent<Image>()->sprite->name, "maptest_red") << "a level with no picture keeps its own";
  EXPECT_EQ(starsShown(1), 2);
}

// The game's own level map names a picture for every level of the larger group, and each is there.
TEST_F(LevelMapTest, EveryLevelPictureOfTheAssetsLoads) {
  const auto config = assets::levelMap();
  // Both groups draw on this one list, so it has to reach as far as the larger of them.
  EXPECT_GE(config.icon.size(), static_cast<std::size_t>(std::max(config.cofee_free, config.Stuntslevels)));
  for (const auto& name : config.icon) {
    SCOPED_TRACE(name);
    auto sprite = sprites::named(name);
    ASSERT_TRUE(sprite->picture);
    EXPECT_FALSE(sprite->picture->empty());
  }
}

// Only the store names the buttons, but a button placed by hand may carry any name.
TEST_F(LevelMapTest, AButtonWhoseNameIsNoLevelStaysLocked) {
  settings().SetString(keys::Mode, "Cofee");
  engine->scenes().Register("OddNames", [](Engine& e) {
    scenes::buildLevelSelection(e);
    GameObject& content = *e.Find("Content");
    // The names probe the conversion to a number: the smallest int, from which 1 cannot be
    // subtracted, two values below level 1, a text that is no number and a value too large for 32
    // bits.
    for (const char* name : {"-2147483648", "0", "-1", "x1", "99999999999"}) {
      GameObject& odd = e.Instantiate(*e.FindAll("LevelButton").front(), &content.transform());
      odd.name = name;
    }
  });
  // All levels are open with full stars, so a button that stays locked does so because of its
  // name.
  writeProgress("Cofee_Free", record(std::vector<int>(25, 3), std::vector<int>(25, 1)));
  load("OddNames");
  for (const char* name : {"-2147483648", "0", "-1", "x1", "99999999999"}) {
    SCOPED_TRACE(name);
    GameObject& odd = *engine->FindAll(std::string("Content/") + name).front();
    auto* level = odd.GetComponent<Levels>();
    EXPECT_FALSE(level->Unlock);
    EXPECT_FALSE(odd.GetComponent<Button>()->interactable);
    EXPECT_TRUE(level->LockIcon->activeInHierarchy());
    EXPECT_FALSE(level->CurrentLevel->activeInHierarchy());
  }
  // The real buttons are not disturbed by the odd ones beside them.
  EXPECT_TRUE(marker(25));
}

}  // namespace
}  // namespace ct::test
