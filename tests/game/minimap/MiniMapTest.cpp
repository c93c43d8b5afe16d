/*
 * Checks that the minimap puts a marker on the active target, moves the player's dot and replaces
 * the marker when its target goes. The fixture builds a map with a hidden marker template and
 * three targets; each test changes the world, steps the engine and looks up the marker by its
 * clone name.
 */
#include <gtest/gtest.h>

#include "game/minimap/MiniMap.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

class MiniMapTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject& o = engine().CreateObject("MiniMap");
    o.AddComponent<RectTransform>().sizeDelta = {200, 200};
    map = &o.AddComponent<MiniMap>();
    // The map is 200 units wide for 200 m of world, so one metre is one unit: world x and z become
    // map x and y, and the target at z -50 is marked at (0, -50).
    map->worldHalfExtent = 100;
    GameObject& marker = engine().CreateObject("Item[Button]", &o);
    marker.AddComponent<RectTransform>();
    marker.AddComponent<Button>();
    marker.SetActive(false);
    map->markerTemplate = &marker;
    GameObject& dot = engine().CreateObject("Dot", &o);
    map->playerDot = &dot.AddComponent<RectTransform>();
    for (int i = 0; i < 3; ++i) {
      GameObject& t = engine().CreateObject("Target" + std::to_string(i));
      t.transform().localPosition = {10.0f * i, 0, -50};
      // Only the first target starts active, so there is one right choice to mark.
      t.SetActive(i == 0);
      targets.push_back(&t);
      map->targets.emplace_back(&t);
    }
    player = &engine().CreateObject("Bike");
    player->transform().localPosition = {50, 0, 100};
    map->players.push_back(player);
  }
  MiniMap* map = nullptr;
  GameObject* player = nullptr;
  std::vector<GameObject*> targets;
};

TEST_F(MiniMapTest, MarksTheActiveTargetAndFollowsThePlayer) {
  step();
  GameObject* marker = engine().Find("Item[Button](Clone)");
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(map->markedTarget(), targets[0]);
  EXPECT_EQ(marker->GetComponent<RectTransform>()->anchoredPosition, (Vec2{0, -50}));
  EXPECT_EQ(map->playerDot->anchoredPosition, (Vec2{50, 100}));
  player->transform().localPosition = {500, 0, -500};
  step();
  EXPECT_EQ(map->playerDot->anchoredPosition, (Vec2{100, -100})) << "held at the map's edge";
}

TEST_F(MiniMapTest, AGoneTargetTakesItsMarkerAndTheNextOneGetsANewOne) {
  step();
  // A weak reference can tell that the marker is gone, where a raw pointer would just dangle.
  Weak<GameObject> first(engine().Find("Item[Button](Clone)"));
  ASSERT_TRUE(first);
  engine().Destroy(*targets[0]);
  // Target 1 stays inactive, so the map has to skip it to reach this one.
  targets[2]->SetActive(true);
  step();
  step();
  GameObject* second = engine().Find("Item[Button](Clone)");
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(first) << "the old marker went with its target";
  EXPECT_EQ(map->markedTarget(), targets[2]);
  EXPECT_EQ(engine().FindAll("Item[Button](Clone)").size(), 1u);
  // Deactivated, not destroyed: a target that still exists must lose its marker too.
  targets[2]->SetActive(false);
  step();
  step();
  EXPECT_EQ(engine().Find("Item[Button](Clone)"), nullptr) << "no target, no marker";
}

}  // namespace
}  // namespace ct::test
