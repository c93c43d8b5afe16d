#include <gtest/gtest.h>

#include <cmath>

#include "content/ShopSign.h"
#include "content/TownBuilder.h"
#include "content/TownData.h"
#include "content/TownTextures.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/render/MeshRenderer.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

class TownLook : public EngineFixture {
 protected:
  const Material& material(GameObject* o) { return *o->GetComponent<MeshRenderer>()->material; }
};

// At high quality each building wears a facade, one repeat a bay and a floor, and the roads
// their asphalt; at low the town keeps its plain colours, with bands of glass for windows.
TEST_F(TownLook, BuildingsWearAFacadeAtHighQualityAndGlassBandsAtLow) {
  buildTown(engine(), assets::town());
  const auto buildings = engine().FindAll("Building");
  ASSERT_FALSE(buildings.empty());
  int styles = 0;
  for (int s = 0; s < townTextures::kFacadeStyles; ++s)
    for (GameObject* b : buildings)
      if (material(b).texture == townTextures::facade(s)) {
        ++styles;
        break;
      }
  EXPECT_EQ(styles, townTextures::kFacadeStyles);
  for (GameObject* b : buildings) {
    ASSERT_NE(material(b).texture, nullptr) << b->name;
    EXPECT_EQ(material(b).textureScale.y, std::max(1.0f, std::round(b->transform().localScale.y / 3.2f)));
  }
  EXPECT_EQ(material(engine().Find("Road")).texture, townTextures::asphalt());
  EXPECT_TRUE(engine().FindAll("Windows").empty());
  EXPECT_FALSE(engine().FindAll("Cloud").empty());

  start();
  engine().settings().SetInt("Quality", 0);
  buildTown(engine(), assets::town());
  for (GameObject* b : engine().FindAll("Building")) EXPECT_EQ(material(b).texture, nullptr);
  EXPECT_EQ(material(engine().Find("Road")).texture, nullptr);
  EXPECT_FALSE(engine().FindAll("Windows").empty());
  EXPECT_TRUE(engine().FindAll("Cloud").empty());
  // Road paint keeps its picture: without it a crossing would be a white slab.
  EXPECT_EQ(material(engine().Find("Zebra")).texture, townTextures::zebra());
}

// The pizza shop's sign carries the shop's name at either quality: a board painted with the
// name's letters, red on yellow, filling its face once.
TEST_F(TownLook, ThePizzaShopsSignCarriesItsName) {
  for (int quality : {1, 0}) {
    SCOPED_TRACE(quality);
    start();
    engine().settings().SetInt("Quality", quality);
    auto town = assets::town();
    town.shopName = "Courier Pizza";
    buildTown(engine(), town);
    GameObject* sign = engine().Find("PizzaShop/SignText");
    ASSERT_NE(sign, nullptr);
    const Material& m = material(sign);
    ASSERT_NE(m.texture, nullptr);
    EXPECT_EQ(m.texture, townTextures::shopSign("Courier Pizza"));
    EXPECT_EQ(m.texture->name, "sign:COURIER PIZZA");
    EXPECT_EQ(m.textureScale.x, 1);
    EXPECT_NEAR(sign->transform().localScale.x / sign->transform().localScale.y, townTextures::kSignAspect, 0.01f);
  }
  // Red ink on the board: in the band the letters stand in, and more of it for a longer name.
  auto ink = [](const SpriteRef& sign) {
    const Picture& p = *sign->picture;
    int red = 0;
    for (int y = p.height / 3; y < p.height * 2 / 3; ++y)
      for (int x = 30; x < p.width - 30; ++x) {
        const auto* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
        red += px[0] > 150 && px[1] < 80;
      }
    return red;
  };
  const SpriteRef pizza = townTextures::shopSign("Courier Pizza");
  ASSERT_TRUE(pizza->picture);
  EXPECT_NEAR(static_cast<float>(pizza->picture->width) / pizza->picture->height, townTextures::kSignAspect, 0.01f);
  EXPECT_GT(ink(pizza), pizza->picture->width * pizza->picture->height / 3 / 10);
  EXPECT_EQ(ink(townTextures::shopSign("  ")), 0) << "gaps only";
  EXPECT_NE(pizza->picture->rgba, townTextures::shopSign("Pizza Palace")->picture->rgba);
}

}  // namespace
}  // namespace ct::test
