#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "app/desktop/SceneCache.h"
#include "runtime/GameObject.h"
#include "runtime/render/MeshRenderer.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

// A van (a body with a wheel on it) beside a street of twenty posts, none of them static, so
// that each shape is listed with its placement every update.
class SceneCacheTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    van = &engine().CreateObject("Van");
    body = &CreatePrimitive(engine(), PrimitiveShape::Box, "Body", van);
    wheel = &CreatePrimitive(engine(), PrimitiveShape::Cylinder, "Wheel", &body->gameObject());
    GameObject& street = engine().CreateObject("Street");
    for (int i = 0; i < 20; ++i) {
      posts.push_back(&CreatePrimitive(engine(), PrimitiveShape::Box, "Post", &street));
      posts.back()->transform().localPosition = Vec3{static_cast<float>(i), 0, 10};
    }
  }
  Mat4 placedAt(const MeshRenderer& shape) const {
    const auto& moving = cache.moving();
    auto it = std::find_if(moving.begin(), moving.end(), [&](const desktop::PlacedShape& s) { return s.renderer == &shape; });
    EXPECT_NE(it, moving.end()) << shape.gameObject().name << " is listed";
    return it == moving.end() ? Mat4{} : it->world;
  }
  void expectPlacedWhereItsTransformsPutIt(const MeshRenderer& shape) const {
    const Mat4 placed = placedAt(shape), actual = shape.transform().localToWorldMatrix();
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(placed.m[i], actual.m[i]) << shape.gameObject().name << " at " << i;
  }

  desktop::SceneCache cache{[] {
    std::array<float, kPrimitiveShapeCount> radii{};
    radii.fill(1);
    return radii;
  }()};
  GameObject* van = nullptr;
  MeshRenderer *body = nullptr, *wheel = nullptr;
  std::vector<MeshRenderer*> posts;
};

// A transform written since the last update is placed again, with what is below it; what
// nothing moved in or above is not even looked at (the van's three objects and the street's
// root when only the van moved, the two roots when nothing did); and a write of the value
// already there moves nothing, so a still scene stays still.
TEST_F(SceneCacheTest, OnlyWhatMovedIsPlacedAgain) {
  cache.update(engine());
  ASSERT_EQ(cache.objects(), 24u);  // the van, its body and wheel, the street and its posts
  cache.update(engine());
  EXPECT_FALSE(cache.changed());
  EXPECT_EQ(cache.placedAgain(), 0u);

  struct Change {
    const char* what;
    std::function<void()> write;
    std::size_t placedAgain, visitedAtMost;
  };
  const std::vector<Change> changes{
      {"the van driven", [&] { van->transform().localPosition = Vec3{3, 0, 1}; }, 3, 4},
      {"the wheel turned", [&] { wheel->transform().localRotation = Quat::euler(40, 0, 0); }, 1, 4},
      {"a post grown", [&] { posts[7]->transform().localScale += Vec3{0, 1, 0}; }, 1, 22},
      {"the van turned and its body lifted", [&] {
         van->transform().localRotation = Quat::euler(0, 90, 0);
         body->transform().localPosition = Vec3{0, 0.5f, 0};
       }, 3, 4},
      {"a post set where it stands", [&] { posts[3]->transform().localPosition = Vec3{3, 0, 10}; }, 0, 2},
      {"the van moved and moved back", [&] {
         van->transform().localPosition = Vec3{0, 0, 0};
         van->transform().localPosition = Vec3{3, 0, 1};
       }, 0, 4},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.write();
    cache.update(engine());
    EXPECT_EQ(cache.changed(), c.placedAgain > 0);
    EXPECT_EQ(cache.placedAgain(), c.placedAgain);
    EXPECT_LE(cache.visited(), c.visitedAtMost) << "what did not move, under what did not move, is passed over";
    for (const MeshRenderer* shape : {body, wheel, posts[3], posts[7]}) expectPlacedWhereItsTransformsPutIt(*shape);
  }
}

}  // namespace
}  // namespace ct::test
