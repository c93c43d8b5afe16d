/*
 * Checks that paint and clothes stored in the settings appear on the vehicles and the rider of the
 * delivery level. The tests write the keys by hand instead of going through the garage or
 * wardrobe, so they also fix the key format that those screens and the level share. The keys must
 * be written before level() is called, because the level is loaded there.
 */
#include <gtest/gtest.h>

#include "content/VehicleCatalog.h"
#include "game/GameTestSupport.h"
#include "game/common/CharacterBuilder.h"
#include "game/frontend/InAppManager.h"
#include "game/gameplay/GameManager.h"
#include "runtime/GameObject.h"
#include "runtime/render/MeshRenderer.h"

namespace ct::test {
namespace {

// What the garage and the wardrobe stored, as the delivery level shows it.
class LevelDress : public GameTest {
 protected:
  GameManager& level() {
    load("MainScene");
    step(2);
    EXPECT_NE(GameManager::Ins.get(), nullptr);
    return *GameManager::Ins.get();
  }
  // The body hangs either below a Frame or directly on the vehicle, so both paths are tried, the
  // Frame first.
  static Color paintOf(GameObject& vehicle) {
    return vehicle.transform().Find("Frame/Body") ? vehicle.transform().Find("Frame/Body")->gameObject().GetComponent<MeshRenderer>()->material->color
                                                  : vehicle.transform().Find("Body")->gameObject().GetComponent<MeshRenderer>()->material->color;
  }
};

TEST_F(LevelDress, EachVehicleWearsItsBoughtColourOrItsOwnPaint) {
  const Color bought{0.1f, 0.8f, 0.3f, 1};
  // Only vehicle 1 gets colour keys, with all four channels; vehicle 2 has none, so one level
  // shows both outcomes.
  settings().SetFloat("1color_r", bought.r);
  settings().SetFloat("1color_g", bought.g);
  settings().SetFloat("1color_b", bought.b);
  settings().SetFloat("1color_a", bought.a);
  settings().SetInt("CurrentVehicleIndex", 1);
  GameManager& gm = level();
  ASSERT_GE(gm.Player.size(), 3u);
  EXPECT_EQ(paintOf(*gm.Player[1].player_vehicle), bought);
  EXPECT_EQ(paintOf(*gm.Player[2].player_vehicle), assets::vehicles()[2].color) << "no keys: its own paint";
}

TEST_F(LevelDress, TheBikeRiderWearsTheBoughtOutfit) {
  // As the wardrobe stores it: six categories, the blue shirt (1) and the helmet (2).
  settings().SetInt("TotalCategories", 6);
  // The number in the key is the category and the value is the item within it: category 0 wears
  // item 1, category 3 wears item 2.
  settings().SetInt("ItemId0", 1);
  settings().SetInt("ItemId3", 2);
  GameManager& gm = level();
  GameObject* rider = gm.Player[0].player_vehicle_character;
  ASSERT_NE(rider, nullptr);
  GameObject* headTop = findPart(*rider, "HeadTop");
  ASSERT_NE(headTop, nullptr);
  Transform* helmet = headTop->transform().Find("Wear_helmet");
  ASSERT_NE(helmet, nullptr);
  EXPECT_TRUE(helmet->gameObject().activeSelf());
  // The cap is present on the head as well, so wearing the helmet means that one is active and the
  // other is not.
  EXPECT_FALSE(headTop->transform().Find("Wear_cap")->gameObject().activeSelf());
  const Color shirt = findPart(*rider, "Torso")->GetComponent<MeshRenderer>()->material->color;
  EXPECT_EQ(shirt, (Color{0.2f, 0.4f, 0.85f, 1}));
}

}  // namespace
}  // namespace ct::test
