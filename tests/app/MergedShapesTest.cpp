#include <gtest/gtest.h>

#include "OffscreenSupport.h"
#include "app/desktop/Renderer.h"
#include "runtime/GameObject.h"
#include "runtime/render/Camera.h"
#include "runtime/render/MergedShapes.h"
#include "runtime/render/MeshRenderer.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

constexpr Color kRed{0.9f, 0.1f, 0.1f, 1}, kGreen{0.1f, 0.9f, 0.1f, 1}, kBlue{0.1f, 0.1f, 0.9f, 1};

// A camera at the origin looking along +z over no ground, and a group of three boxes 10 m
// ahead: red on the left, green in the middle, blue on the right.
class MergedShapesRender : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject& eye = engine().CreateObject("Main Camera");
    eye.AddComponent<Camera>().drawGround = false;
    GameObject& holder = engine().CreateObject("Group");
    holder.transform().localPosition = {0, 0, 10};
    group = &holder.AddComponent<MergedShapes>();
    group->setParts(boxes(kRed, kGreen, kBlue));
  }
  static std::vector<MergedShapes::Part> boxes(Color left, Color middle, Color right) {
    return {{PrimitiveShape::Box, Mat4::translation({-2, 0, 0}), left},
            {PrimitiveShape::Box, Mat4::trs({0, 0, 0}, Quat::euler(0, 30, 0), {1, 1.5f, 1}), middle},
            {PrimitiveShape::Box, Mat4::translation({2, 0, 0}), right}};
  }
  Picture render() {
    Picture p;
    std::string error;
    EXPECT_TRUE(offscreen().capture(engine(), p, error)) << error;
    if (p.empty()) p = Picture{1280, 720, std::vector<std::uint8_t>(1280u * 720u * 4)};
    return p;
  }
  const desktop::FrameCounts& counts() { return offscreen().renderer().counts(); }
  // The strongest channel of the pixel where the world point shows: 0 red, 1 green, 2 blue,
  // -1 none stands out (the background).
  int channelAt(const Picture& p, Vec3 world) {
    const Vec3 s = Camera::main(engine())->WorldToScreenPoint(world);
    const auto* px = pixelAt(p, static_cast<int>(s.x), static_cast<int>(s.y));
    for (int c = 0; c < 3; ++c)
      if (px[c] > 100 && px[c] > 2 * px[(c + 1) % 3] && px[c] > 2 * px[(c + 2) % 3]) return c;
    return -1;
  }

  MergedShapes* group = nullptr;
};

TEST_F(MergedShapesRender, AGroupIsOneDrawThatShowsEachPartWhereItsObjectPlacesIt) {
  Picture p = render();
  EXPECT_EQ(counts().sceneDrawCalls, 1u);
  EXPECT_EQ(counts().shapes, 3u);
  EXPECT_EQ(channelAt(p, {-2, 0, 10}), 0);
  EXPECT_EQ(channelAt(p, {0, 0, 10}), 1);
  EXPECT_EQ(channelAt(p, {2, 0, 10}), 2);

  // Moved and turned as a whole: the parts go with it.
  group->transform().localPosition = {1, 1, 12};
  group->transform().localRotation = Quat::euler(0, 180, 0);
  p = render();
  EXPECT_EQ(channelAt(p, {3, 1, 12}), 0);
  EXPECT_EQ(channelAt(p, {-1, 1, 12}), 2);
  EXPECT_EQ(channelAt(p, {-2, 0, 10}), -1);

  // New parts make a new mesh; a group switched off is not drawn.
  group->setParts(boxes(kBlue, kGreen, kRed));
  p = render();
  EXPECT_EQ(channelAt(p, {3, 1, 12}), 2);
  group->gameObject().SetActive(false);
  p = render();
  EXPECT_EQ(counts().shapes, 0u);
  EXPECT_EQ(channelAt(p, {1, 1, 12}), -1);
}

TEST_F(MergedShapesRender, ASeeThroughGroupIsBlendedOverWhatIsBehindIt) {
  MeshRenderer& wall = CreatePrimitive(engine(), PrimitiveShape::Box, "Wall", nullptr, kBlue);
  wall.transform().localPosition = {0, 0, 20};
  wall.transform().localScale = {20, 20, 1};
  group->setParts({{PrimitiveShape::Box, Mat4::identity(), {0.9f, 0.1f, 0.1f, 0.5f}}});
  const Picture p = render();
  EXPECT_EQ(counts().sceneDrawCalls, 2u);
  const Vec3 s = Camera::main(engine())->WorldToScreenPoint({0, 0, 10});
  const auto* px = pixelAt(p, static_cast<int>(s.x), static_cast<int>(s.y));
  EXPECT_GT(px[0], 60) << "the group's red";
  EXPECT_GT(px[2], 60) << "the wall's blue through it";
  EXPECT_EQ(channelAt(p, {5, 0, 20}), 2) << "the wall beside it";
}

}  // namespace
}  // namespace ct::test
