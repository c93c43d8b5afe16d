#include <gtest/gtest.h>

#include <cmath>

#include "content/ShopSign.h"
#include "content/TownBuilder.h"
#include "content/TownData.h"
#include "content/TownTextures.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/render/GroundShadows.h"
#include "runtime/render/Light.h"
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
    EXPECT_EQ(material(b).textureScale.y, std::max(1.0f, std::round(b->transform().localScale->y / 3.2f)));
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
    EXPECT_NEAR(sign->transform().localScale->x / sign->transform().localScale->y, townTextures::kSignAspect, 0.01f);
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

// Shadows on the ground: every lamp post and tree throws one away from the sun, as long as
// its height and the sun make it, lying flat on the surfaces it crosses (a piece on each, none
// hanging past a kerb or sunk under a lawn), and every building has a soft band along the
// foot of each of its four walls.
TEST_F(TownLook, StreetFurnitureThrowsShadowsAwayFromTheSunAndWallsAreDarkenedAtTheirFoot) {
  GameObject& sun = engine().CreateObject("Sun");
  sun.transform().localRotation = Quat::euler(50, 30, 0);
  sun.AddComponent<Light>();
  const auto town = assets::town();
  GameObject& root = buildTown(engine(), town);
  auto* shade = root.GetComponent<GroundShadows>();
  ASSERT_NE(shade, nullptr);
  const Vec3 down = sun.transform().rotation().rotate({0, 0, 1});
  const float flat = std::hypot(down.x, down.z), reach = flat / -down.y;
  const Vec2 away{down.x / flat, down.z / flat};
  // The ends of a streak's straight middle, and whether it runs away from the sun.
  struct Ends {
    Vec2 nearEnd, farEnd;
    bool awayFromSun;
  };
  auto endsOf = [&](const GroundShadows::Patch& p) {
    const float h = p.heading * 3.14159265f / 180, half = (p.length - p.width) / 2;
    const Vec2 along{std::sin(h), std::cos(h)};
    return Ends{{p.centre.x - along.x * half, p.centre.z - along.y * half},
                {p.centre.x + along.x * half, p.centre.z + along.y * half}, along.x * away.x + along.y * away.y > 0.999f};
  };
  auto near = [](Vec2 a, Vec2 b, float d) { return std::hypot(a.x - b.x, a.y - b.y) < d; };
  int furniture = 0;
  for (const char* name : {"LampPost", "Trunk"})
    for (GameObject* o : engine().FindAll(name)) {
      SCOPED_TRACE(name);
      const Vec3 at = o->transform().position();
      const float top = at.y + o->transform().localScale->y;
      const Vec2 foot{at.x, at.z}, tip{at.x + away.x * top * reach, at.z + away.y * top * reach};
      bool starts = false, reachesTheTip = false;
      for (const auto& p : shade->patches) {
        const Ends e = endsOf(p);
        starts = starts || (e.awayFromSun && near(e.nearEnd, foot, 0.05f));
        reachesTheTip = reachesTheTip || (e.awayFromSun && near(e.farEnd, tip, 0.4f));
      }
      EXPECT_TRUE(starts) << "at " << at.x << ", " << at.z;
      EXPECT_TRUE(reachesTheTip) << "at " << at.x << ", " << at.z;
      ++furniture;
    }
  // Streaks lie on one surface from end to end (a centimetre in from each), just above it.
  for (const auto& p : shade->patches) {
    if (p.width > 0.5f) continue;
    const Ends e = endsOf(p);
    const Vec2 in{(e.farEnd.x - e.nearEnd.x) * 0.01f / std::max(0.01f, (p.length - p.width)),
                  (e.farEnd.y - e.nearEnd.y) * 0.01f / std::max(0.01f, (p.length - p.width))};
    for (const Vec2 q : {Vec2{e.nearEnd.x + in.x, e.nearEnd.y + in.y}, Vec2{e.farEnd.x - in.x, e.farEnd.y - in.y},
                         Vec2{p.centre.x, p.centre.z}})
      EXPECT_NEAR(surfaceHeight(town, q.x, q.y) + 0.03f, p.centre.y, 1e-4f) << "at " << q.x << ", " << q.y;
  }
  EXPECT_GT(furniture, 100);
  const auto buildings = engine().FindAll("Building");
  ASSERT_FALSE(buildings.empty());
  for (GameObject* b : buildings) {
    const Vec3 c = b->transform().position(), size = b->transform().localScale;
    for (const Vec2 wall : {Vec2{0, size.z / 2}, Vec2{0, -size.z / 2}, Vec2{size.x / 2, 0}, Vec2{-size.x / 2, 0}}) {
      int bands = 0;
      for (const auto& p : shade->patches)
        bands += std::hypot(p.centre.x - c.x - wall.x, p.centre.z - c.z - wall.y) < 0.01f &&
                 p.length >= (wall.x == 0 ? size.x : size.z);
      EXPECT_EQ(bands, 1) << b->name << " wall at " << wall.x << ", " << wall.y;
    }
  }
}

}  // namespace
}  // namespace ct::test
