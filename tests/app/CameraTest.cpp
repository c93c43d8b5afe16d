/*
 * Checks which camera the engine takes as its active one, and how a camera maps between screen
 * points, world rays and clip space. The fixture makes cameras on new objects, and the tests
 * compare their results with values worked out by hand. Screen points lie in a 1280x720 picture
 * with y growing upward, and an unturned camera looks along +z.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/GameObject.h"
#include "runtime/render/Camera.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class Cameras : public EngineFixture {
 protected:
  Camera& camera(const char* name, Vec3 position, Vec3 euler, float depth = 0) {
    GameObject& object = engine().CreateObject(name);
    object.transform().localPosition = position;
    object.transform().localRotation = Quat::euler(euler.x, euler.y, euler.z);
    auto& c = object.AddComponent<Camera>();
    c.depth = depth;
    return c;
  }
};

TEST_F(Cameras, TheActiveCameraIsTheDeepestActiveAndEnabledOne) {
  EXPECT_EQ(Camera::main(engine()), nullptr);
  Camera& first = camera("First", {}, {});
  Camera& deep = camera("Deep", {}, {}, 2);
  Camera& equal = camera("Equal", {}, {}, 2);
  // Deep and Equal tie at depth 2, above First at 0, and the earlier in the scene wins the tie.
  EXPECT_EQ(Camera::main(engine()), &deep);
  deep.setEnabled(false);
  deep.setEnabled(true);  // woken again after Equal, still first of the two in the scene
  EXPECT_EQ(Camera::main(engine()), &deep);
  // Switching off the object or only the component takes a camera out of the choice, so it passes
  // to Equal and then to First.
  deep.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(engine()), &equal);
  equal.setEnabled(false);
  EXPECT_EQ(Camera::main(engine()), &first);
}

TEST_F(Cameras, ACameraMadeInAnOpenBatchIsFoundBeforeItWakes) {
  // The batch stays open to the end of the test, so nothing made here has woken when the camera is
  // looked up.
  Engine::Batch batch(engine());
  Camera& c = camera("Main", {}, {});
  EXPECT_EQ(Camera::main(engine()), &c);
}

TEST_F(Cameras, TheMiddleOfTheScreenLooksAlongTheCamerasForward) {
  Camera& c = camera("Main", {1, 2, 3}, {30, 45, 0});
  const Ray ray = c.ScreenPointToRay({640, 360});
  const Vec3 forward = Quat::euler(30, 45, 0).rotate({0, 0, 1});
  expectNear(ray.direction, forward);
  // Rays start on the near plane, not at the camera itself.
  expectNear(ray.origin, Vec3{1, 2, 3} + forward * c.nearClipPlane);
}

TEST_F(Cameras, TheTopEdgeOfTheScreenIsHalfTheFieldOfViewUp) {
  Camera& c = camera("Main", {}, {});
  c.fieldOfView = 90;
  const Ray top = c.ScreenPointToRay({640, 720});
  // The field of view spans the picture's height, so 90 degrees puts the top edge 45 degrees up,
  // where y equals z.
  EXPECT_NEAR(std::atan2(top.direction.y, top.direction.z), std::atan(1.0f), 1e-5f);
  const Ray right = c.ScreenPointToRay({1280, 360});
  // Half the height has a slope of 1 here, so half the width has a slope equal to the aspect
  // ratio.
  EXPECT_NEAR(right.direction.x / right.direction.z, Camera::kAspect, 1e-5f);
  EXPECT_NEAR(right.direction.length(), 1.0f, 1e-6f);
}

struct ScreenPoint {
  Vec2 point;
  float distance;
};

class CameraRoundTrip : public Cameras, public ::testing::WithParamInterface<ScreenPoint> {};

TEST_P(CameraRoundTrip, APointAlongThePointersRayShowsUnderThePointer) {
  Camera& c = camera("Main", {-4, 6, -10}, {25, 20, 5});
  c.fieldOfView = 50;
  const Ray ray = c.ScreenPointToRay(GetParam().point);
  const Vec3 screen = c.WorldToScreenPoint(ray.GetPoint(GetParam().distance));
  // The tolerance is in screen pixels, not world units.
  EXPECT_NEAR(screen.x, GetParam().point.x, 1e-2f);
  EXPECT_NEAR(screen.y, GetParam().point.y, 1e-2f);
  EXPECT_GT(screen.z, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Points, CameraRoundTrip,
                         ::testing::Values(ScreenPoint{{640, 360}, 5}, ScreenPoint{{0, 0}, 20}, ScreenPoint{{1280, 720}, 1},
                                           ScreenPoint{{100, 650}, 50}, ScreenPoint{{1200, 40}, 300}));

TEST_F(Cameras, ViewAndProjectionPutWhatIsAheadInsideTheClipVolume) {
  Camera& c = camera("Main", {0, 1, -5}, {0, 0, 0});
  const Mat4 clip = c.projectionMatrix() * c.viewMatrix();
  auto ndc = [&](Vec3 p) {
    // The matrix's bottom row gives w, and the transformed point must be divided by it before it
    // can be compared with the -1 to 1 range.
    const float w = clip.at(3, 0) * p.x + clip.at(3, 1) * p.y + clip.at(3, 2) * p.z + clip.at(3, 3);
    const Vec3 q = clip.transformPoint(p);
    return Vec3{q.x / w, q.y / w, q.z / w};
  };
  // This point lies 10 straight ahead of the camera, so it lands in the middle of the screen.
  const Vec3 ahead = ndc({0, 1, 5});
  EXPECT_NEAR(ahead.x, 0, 1e-5f);
  EXPECT_NEAR(ahead.y, 0, 1e-5f);
  EXPECT_GT(ahead.z, -1);
  EXPECT_LT(ahead.z, 1);
  EXPECT_GT(ndc({1, 1, 5}).x, 0);  // +x is to the right on screen
  EXPECT_GT(ndc({0, 2, 5}).y, 0);  // +y is up
  const Vec3 near = ndc({0, 1, -5 + c.nearClipPlane});
  EXPECT_NEAR(near.z, -1, 1e-4f);
}

}  // namespace
}  // namespace ct::test
