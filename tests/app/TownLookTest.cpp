#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
}  // namespace ct::test
