#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "runtime/GameObject.h"
#include "runtime/render/Light.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/RenderIndex.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

class RenderIndexes : public EngineFixture {
 protected:
  std::set<std::string> indexed() {
    std::set<std::string> names;
    for (MeshRenderer* m : RenderIndex::of(engine()).meshes()) names.insert(m->gameObject().name);
    return names;
  }
};

// Members leave from the middle and the end in any order; the ones left are exactly the
// shapes that are active and enabled, each once.
TEST_F(RenderIndexes, HoldExactlyTheShapesThatAreActiveAndEnabled) {
  std::vector<MeshRenderer*> shapes;
  for (int i = 0; i < 6; ++i) shapes.push_back(&CreatePrimitive(engine(), PrimitiveShape::Box, std::string("S") + std::to_string(i)));
  const auto before = RenderIndex::of(engine()).version();
  shapes[0]->setEnabled(false);              // the first: the last moves into its place
  shapes[5]->gameObject().SetActive(false);  // the one that moved
  engine().DestroyImmediate(shapes[2]->gameObject());
  EXPECT_EQ(indexed(), (std::set<std::string>{"S1", "S3", "S4"}));
  EXPECT_NE(RenderIndex::of(engine()).version(), before);
  shapes[5]->gameObject().SetActive(true);
  shapes[0]->setEnabled(true);
  shapes[0]->setEnabled(true);
  GameObject& copy = engine().Instantiate(shapes[4]->gameObject());
  copy.name = "Copy";
  EXPECT_EQ(indexed(), (std::set<std::string>{"S0", "S1", "S3", "S4", "S5", "Copy"}));
  EXPECT_EQ(RenderIndex::of(engine()).meshes().size(), 6u);
  step();  // the destroyed one's memory goes; nothing it left behind is reached
  EXPECT_EQ(RenderIndex::of(engine()).meshes().size(), 6u);
}

TEST_F(RenderIndexes, TheSunIsTheFirstLitLightInSceneOrderWhicheverWokeFirst) {
  GameObject& first = engine().CreateObject("First");
  first.SetActive(false);
  first.AddComponent<Light>();
  GameObject& second = engine().CreateObject("Second");
  Light& secondLight = second.AddComponent<Light>();
  EXPECT_EQ(Light::sun(engine()), &secondLight);
  first.SetActive(true);
  EXPECT_EQ(Light::sun(engine()), first.GetComponent<Light>());
  first.GetComponent<Light>()->setEnabled(false);
  EXPECT_EQ(Light::sun(engine()), &secondLight);
  secondLight.setEnabled(false);
  EXPECT_EQ(Light::sun(engine()), nullptr);
}

}  // namespace
}  // namespace ct::test
