/*
 * Feeds a ColliderPress one pointer state per frame and checks when a press starts, lasts and
 * ends. The press is decided on the frame the pointer goes down: it has to be on the collider
 * then, and afterwards only the held state matters, not the position.
 */
#include <gtest/gtest.h>

#include "runtime/physics/ColliderPress.h"
#include "runtime/physics/ContactProbe.h"
#include "runtime/render/Camera.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

class ColliderPressTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject& eye = engine().CreateObject("Camera");
    eye.AddComponent<Camera>();
    // Ten units back on z, so the screen point {640, 360} looks at the car at the origin and {50,
    // 50} misses it.
    eye.transform().localPosition = {0, 0, -10};
    GameObject& car = box(engine(), "Car", {0, 0, 0}, {2, 1, 4});
    press = &car.AddComponent<ColliderPress>();
  }
  // Runs one whole frame per call; down marks the frame the press starts, held stays true through
  // a drag.
  void pointer(Vec2 at, bool down, bool held) {
    Input& input = engine().input();
    input.beginFrame();
    input.mousePosition = at;
    input.pointerDown = down;
    input.pointerHeld = held;
    step(1, 0.02f);
  }
  ColliderPress* press = nullptr;
};

TEST_F(ColliderPressTest, APressOnTheColliderHoldsUntilReleaseAndOneBesideItDoesNot) {
  pointer({640, 360}, true, true);
  EXPECT_TRUE(press->began());
  EXPECT_TRUE(press->pressed());
  pointer({50, 50}, false, true);  // dragged off it: still the same press
  EXPECT_FALSE(press->began());
  EXPECT_TRUE(press->pressed());
  pointer({50, 50}, false, false);
  EXPECT_FALSE(press->pressed());
  pointer({50, 50}, true, true);
  EXPECT_FALSE(press->pressed());
  pointer({640, 360}, false, true);  // wandering onto it is not a press on it
  EXPECT_FALSE(press->pressed());
}

}  // namespace
}  // namespace ct::test
