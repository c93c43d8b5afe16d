#include <gtest/gtest.h>

#include "OffscreenSupport.h"
#include "TownShowcase.h"
#include "runtime/GameObject.h"
#include "runtime/render/BlobShadow.h"
#include "runtime/render/Camera.h"
#include "runtime/render/MeshRenderer.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

class TownRender : public EngineFixture {
 protected:
  Picture render() {
    Picture p;
    std::string error;
    EXPECT_TRUE(offscreen().capture(engine(), p, error)) << error;
    return p;
  }
};

TEST_F(TownRender, TheShowcaseTownIsDrawn) {
  buildTownShowcase(engine());
  keepPicture(render(), "town");
}

// Under a vehicle the ground is darker than beside it; lifted above its fade height the
// shadow is gone.
TEST_F(TownRender, ABlobShadowDarkensTheGroundUnderItsObjectUntilItRises) {
  GameObject& cameraObject = engine().CreateObject("Main Camera");
  cameraObject.transform().localPosition = {0, 10, 0};
  cameraObject.transform().localRotation = Quat::euler(90, 0, 0);
  cameraObject.AddComponent<Camera>();
  GameObject& van = engine().CreateObject("Van");
  van.transform().localPosition = {0, 0.5f, 0};
  auto& blob = van.AddComponent<BlobShadow>();
  blob.radius = 2;
  blob.opacity = 0.6f;
  auto& body = CreatePrimitive(engine(), PrimitiveShape::Box, "Body", &van, {1, 0, 0, 1});
  body.transform().localScale = {0.5f, 0.5f, 0.5f};
  step();
  const Camera* camera = Camera::main(engine());
  const Vec3 under = camera->WorldToScreenPoint({1.0f, 0, 0}), beside = camera->WorldToScreenPoint({4.0f, 0, 0});
  const Picture shadowed = render();
  keepPicture(shadowed, "blob");
  const auto* dark = pixelAt(shadowed, static_cast<int>(under.x), static_cast<int>(under.y));
  const auto* light = pixelAt(shadowed, static_cast<int>(beside.x), static_cast<int>(beside.y));
  EXPECT_LT(dark[1] + 25, light[1]);
  van.transform().localPosition = {0, blob.fadeHeight + 1, 0};
  const Picture lifted = render();
  const auto* bare = pixelAt(lifted, static_cast<int>(under.x), static_cast<int>(under.y));
  EXPECT_EQ(bare[1], light[1]);
}

}  // namespace
}  // namespace ct::test
