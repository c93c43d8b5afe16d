/*
 * Drives the showroom's camera and turning components with simulated pointer, wheel and axis
 * input, and compares the resulting positions, angles and fields of view with worked values.
 * Showroom places a model and a main camera aimed at it; Orbit, Turntable and Chase build on that
 * with the component they test. drag() and letGo() each set the input and then run one frame, so
 * fields and input have to be set before the step whose result is read. VectorSlerp checks the
 * interpolation behind the orbit's follow on its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CameraFixture.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/CameraZoom.h"
#include "game/cameras/DragRotate.h"
#include "game/cameras/GroundRotate.h"
#include "game/cameras/RotateWithFinger.h"
#include "game/cameras/box.h"
#include "runtime/Log.h"
#include "runtime/Rotation.h"
#include "runtime/Smoothing.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/Camera.h"

namespace ct::test {
namespace {

// A ray through this point meets the model at the origin; one through kCorner misses it.
constexpr Vec2 kCentre{640, 360};
constexpr Vec2 kCorner{5, 715};

// A showroom: a model at the origin with a collider, and the main camera looking at it.
class Showroom : public CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    model = &ball("Car", {0, 0, 0}, 1.0f);
    GameObject& eye = engine().CreateObject("MainCamera");
    camera = &eye.AddComponent<Camera>();
    eye.transform().setPosition({0, 2, -6});
    eye.transform().setRotation(lookRotation(Vec3{0, 0, 0} - Vec3{0, 2, -6}));
  }
  // One frame of the pointer held at `at`, moved by (dx, dy); `press` makes it the first.
  void drag(Vec2 at, float dx, float dy, bool press = false) {
    Input& in = engine().input();
    in.beginFrame();
    in.mousePosition = at;
    in.pointerDown = press;
    in.pointerHeld = true;
    in.setAxis("Mouse X", dx);
    in.setAxis("Mouse Y", dy);
    frames(1);
  }
  // Axis values stay set from frame to frame, so they are zeroed here or the last movement would
  // go on after the release.
  void letGo() {
    Input& in = engine().input();
    in.beginFrame();
    in.pointerHeld = false;
    in.pointerUp = true;
    in.setAxis("Mouse X", 0);
    in.setAxis("Mouse Y", 0);
    frames(1);
  }
  // In degrees and subject to wrapping, so the tests compare yaws through deltaAngle and not by
  // subtraction.
  float yawOf(const GameObject& o) { return eulerAngles(o.transform().rotation()).y; }

  GameObject* model = nullptr;
  Camera* camera = nullptr;
};

class Orbit : public Showroom {
 protected:
  void SetUp() override {
    Showroom::SetUp();
    orbit = &camera->gameObject().AddComponent<CameraController>();
    orbit->targetObject = model;
    // A fraction of 1 takes the camera all the way to its wanted place in one follow, so the tests
    // can compare exact positions.
    orbit->cameraFollowSmoothness = 1.0f;
    orbit->rotationSpeed = 10;
    // The first frame lets the controller take its offset from the scene: camera (0, 2, -6) minus
    // model (0, 0, 0).
    frames(1);
  }
  CameraController* orbit = nullptr;
};

TEST_F(Orbit, ADragOverTheModelTurnsTheOffsetAboutUpThenTheWorldLeftAxis) {
  expectNear(orbit->_cameraOffset, {0, 2, -6});
  drag(kCentre, 1.5f, 0, true);
  // 1.5 units at rotationSpeed 10 make 15 degrees.
  expectNear(orbit->_cameraOffset, angleAxis(15, {0, 1, 0}).rotate({0, 2, -6}));
  // The camera reaches the turned offset through the follow in the next frame.
  letGo();
  expectNear(camera->transform().position(), orbit->_cameraOffset);
  const Vec3 before = orbit->_cameraOffset;
  // The camera has moved, so the model's place on screen is worked out again to keep the pointer
  // over it.
  const Vec3 onModel = camera->WorldToScreenPoint({0, 0, 0});
  drag({onModel.x, onModel.y}, 0, 0.5f, true);
  // The vertical part is 0.5 times 10, or 5 degrees, with the sign reversed, applied to the offset
  // already turned by the first drag.
  expectNear(orbit->_cameraOffset, angleAxis(-5, {-1, 0, 0}).rotate(before));
  const Vec3 look = camera->transform().rotation().rotate({0, 0, 1});
  expectNear(look, normalized(model->transform().position() - camera->transform().position()), 1e-4f);
}

TEST_F(Orbit, NothingTurnsOverEmptyBackgroundOrAColourPalette) {
  const Quat facing = camera->transform().rotation();
  drag(kCorner, 2, 1, true);
  drag(kCorner, 2, 1);
  expectNear(orbit->_cameraOffset, {0, 2, -6});
  // The palette sits halfway between the camera at (0, 2, -6) and the model at the origin, so the
  // pointer's ray meets it before the model.
  GameObject& palette = ball("Palette", {0, 1, -3}, 0.6f);
  palette.tag = "ColorPalette";
  drag(kCentre, 2, 1);
  drag(kCentre, 2, 1);
  expectNear(orbit->_cameraOffset, {0, 2, -6});
  EXPECT_EQ(camera->transform().rotation(), facing);
  letGo();
  drag(kCentre, 0, 0);  // not held any more in the frame before: a new press is needed
  // The ball stays in place with another tag, so the turn that follows shows that the tag, not the
  // obstruction, had stopped it.
  palette.tag = "Untagged";
  letGo();
  drag(kCentre, 1, 0, true);
  // One unit turns the offset by 10 degrees, which moves x by about 6 * sin(10°) = 1.04, well
  // above the limit.
  EXPECT_GT(std::abs(orbit->_cameraOffset.x), 0.5f);
}

TEST_F(Orbit, AMissingTargetIsReportedEveryFrame) {
  LogCapture log;
  orbit->targetObject = nullptr;
  frames(2);
  const std::string line = "Target Object is not assigned. Please assign a target object in the inspector.";
  EXPECT_EQ(log.lines(LogLevel::Error), (std::vector<std::string>{line, line}));
}

TEST_F(Orbit, FollowingEasesByTheFractionAlongTheArc) {
  orbit->cameraFollowSmoothness = 0.5f;
  model->transform().setPosition({0, 0, 12});  // wanted place: (0, 2, 6), half a turn away
  frames(1);
  const Vec3 p = camera->transform().position();
  // Along the arc the distance from the origin stays sqrt(40), about 6.32. A straight mix of (0,
  // 2, -6) and (0, 2, 6) would give (0, 2, 0), only 2 long.
  EXPECT_NEAR(p.length(), std::sqrt(40.0f), 1e-3f);
  EXPECT_NEAR(p.z, slerpVector({0, 2, -6}, {0, 2, 6}, 0.5f).z, 1e-4f);
}

struct SlerpCase {
  Vec3 from, to;
  float t;
  Vec3 expected;
};

class VectorSlerp : public ::testing::TestWithParam<SlerpCase> {};

TEST_P(VectorSlerp, InterpolatesDirectionAndLengthApart) {
  const auto c = GetParam();
  expectNear(slerpVector(c.from, c.to, c.t), c.expected, 1e-4f);
}

// In the second case the length goes halfway from 2 to 4, giving 3, and the direction turns 45
// degrees, so each part is 3 * 0.7071 = 2.1213. A zero vector has no direction, so that case grows
// along the other vector. The last case shows that t above 1 ends at the target.
INSTANTIATE_TEST_SUITE_P(Cases, VectorSlerp,
                         ::testing::Values(SlerpCase{{10, 0, 0}, {0, 0, 10}, 0.5f, {7.0710678f, 0, 7.0710678f}},
                                           SlerpCase{{2, 0, 0}, {0, 4, 0}, 0.5f, {2.1213203f, 2.1213203f, 0}},
                                           SlerpCase{{1, 0, 0}, {3, 0, 0}, 0.25f, {1.5f, 0, 0}},
                                           SlerpCase{{0, 0, 0}, {0, 0, 8}, 0.5f, {0, 0, 4}},
                                           SlerpCase{{1, 2, 3}, {4, 5, 6}, 2.0f, {4, 5, 6}}));

struct ZoomCase {
  float zoomMin, zoomMax, wheel, expected;
};

class Zoom : public Showroom, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(Zoom, TheFieldOfViewStaysWithinItsLimits) {
  const auto c = GetParam();
  auto& zoom = camera->gameObject().AddComponent<CameraZoom>();
  zoom.zoomMin = c.zoomMin;
  zoom.zoomMax = c.zoomMax;
  zoom.sensitivity = 10;
  engine().input().setAxis("Mouse ScrollWheel", c.wheel);
  frames(1);
  EXPECT_FLOAT_EQ(camera->fieldOfView, c.expected);
}

// The view starts at 60 degrees and loses 10 per wheel unit: a wheel of -0.5 gives 65, and 10
// would give -40 but stops at 30. Limits given in reverse, 70 and 30, still act as a range from 30
// to 70. The last case shows that the limits apply without any wheel movement.
INSTANTIATE_TEST_SUITE_P(Wheel, Zoom,
                         ::testing::Values(ZoomCase{30, 70, 1, 50}, ZoomCase{30, 70, -0.5f, 65}, ZoomCase{30, 70, 10, 30},
                                           ZoomCase{30, 70, -10, 70}, ZoomCase{70, 30, 10, 30},
                                           ZoomCase{65, 80, 0, 65}));

class Turntable : public Showroom {
 protected:
  void SetUp() override {
    Showroom::SetUp();
    spinner = &model->AddComponent<RotateWithFinger>();
    // Starts below the usual range, so both the zoom out and the lower bound used while dragging
    // can be seen.
    camera->fieldOfView = 40;
  }
  RotateWithFinger* spinner = nullptr;
};

TEST_F(Turntable, WithNoInputItSettlesAtATenthOfADegreePerFrameAndZoomsOutToSixty) {
  // Ten seconds of frames, enough for the eased values to come within the tolerances.
  frames(600);
  EXPECT_NEAR(spinner->x, 0.1f, 1e-5f);
  EXPECT_NEAR(camera->fieldOfView, 60.0f, 1e-2f);
  const float before = yawOf(*model);
  frames(1);
  EXPECT_NEAR(deltaAngle(before, yawOf(*model)), 0.1f, 1e-3f);
}

TEST_F(Turntable, ADragFollowsTheFingerNoFasterThanTwoUnitsAndZoomsIn) {
  frames(1);
  // Both measurements start from zero, so the speeds reached in one frame with 5 and with 2 units
  // can be compared directly.
  spinner->x = 0;
  engine().input().setAxis("Mouse X", 5);
  frames(1);
  const float fast = spinner->x;
  EXPECT_NEAR(camera->fieldOfView, lerp(50.0f, 50.0f, kFrame), 1e-4f);  // clamped up to 50 first
  spinner->x = 0;
  engine().input().setAxis("Mouse X", 2);
  frames(1);
  EXPECT_FLOAT_EQ(spinner->x, fast);
  // One frame covers 5/60 of the way from 0 to 10, about 0.83. The goal of 10 belongs to the
  // capped drag of 2 units.
  EXPECT_NEAR(fast, lerp(0, 10, 5 * kFrame), 0.01f);
  frames(300);
  EXPECT_NEAR(spinner->x, 10.0f, 1e-3f);
  engine().input().setAxis("Mouse X", 0);
  frames(120);
  EXPECT_NEAR(spinner->x, 0.1f, 1e-3f);
}

TEST_F(Showroom, DraggingAModelTurnsItAgainstTheDragAboutTheVertical) {
  auto& turner = model->AddComponent<MouseDragCarRot>();
  frames(1);
  drag(kCentre, 1, 0.7f, true);
  // One unit gives -15 degrees, and the vertical 0.7 has no effect. The next drag of -2 adds 30,
  // which leaves the yaw at +15.
  EXPECT_NEAR(deltaAngle(0, yawOf(*model)), -15.0f, 1e-3f);
  drag(kCorner, -2, 0);  // the press began on the model: the drag goes on off it
  EXPECT_NEAR(deltaAngle(0, yawOf(*model)), 15.0f, 1e-3f);
  letGo();
  drag(kCorner, 1, 0, true);
  drag(kCentre, 1, 0);  // a press that began elsewhere is no drag on the model
  EXPECT_NEAR(deltaAngle(0, yawOf(*model)), 15.0f, 1e-3f);
  EXPECT_FLOAT_EQ(turner.rotspeer, 15.0f);
}

TEST_F(Showroom, TheOtherDragHandlerTurnsByMinusTwoRadiansPerUnitAboutItsOwnUp) {
  model->transform().setRotation(Quat::euler(0, 0, 90));  // its own up now lies along world -x
  model->AddComponent<sc>();
  frames(1);
  drag(kCentre, 0.25f, 3, true);
  // 0.25 units times -2 radians is -0.5, about -28.65 degrees. The turn is multiplied on the
  // right, which makes it about the object's own axis; on the left it would be about the world's.
  // The vertical 3 adds nothing.
  const Quat expected = Quat::euler(0, 0, 90) * angleAxis(-0.5f * 180.0f / 3.14159265f, {0, 1, 0});
  EXPECT_LT(angleBetween(model->transform().rotation(), expected), 1e-3f);
}

TEST_F(Showroom, TheFloorPlateTurnsFiveDegreesASecond) {
  model->AddComponent<GroundRotate>();
  frames(1);
  const float before = yawOf(*model);
  // Sixty frames make one second.
  frames(60);
  EXPECT_NEAR(deltaAngle(before, yawOf(*model)), 5.0f, 1e-3f);
}

class Chase : public Showroom {
 protected:
  void SetUp() override {
    Showroom::SetUp();
    GameObject& eye = engine().CreateObject("ChaseCamera");
    chaser = &eye.AddComponent<box>();
    chaser->target = model;
    GameObject& truck = engine().CreateObject("Truck");
    truck.transform().setPosition({0, 50, 0});
    body = &truck.AddComponent<Rigidbody>();
    // Without gravity the body keeps the velocity a test gives it, so the speed that widens the
    // distance stays constant.
    body->useGravity = false;
    truck.AddComponent<SphereCollider>();
    chaser->parentRigidbody = body;
    chaser->distanceSnapTime = 0.5f;
    chaser->distanceMultiplier = 0.5f;
    chaser->lookAtVector = {0, 1, 0};
  }
  box* chaser = nullptr;
  Rigidbody* body = nullptr;
};

TEST_F(Chase, TheCameraBacksAwayFromZeroAndSettlesBehindAndAbove) {
  float previous = 0;
  // Half a second of frames: the distance must grow in each one and still be short of its final
  // 20.
  for (int i = 0; i < 30; ++i) {
    frames(1);
    EXPECT_GT(chaser->usedDistance, previous);
    previous = chaser->usedDistance;
  }
  EXPECT_LT(previous, 20.0f);
  frames(600);
  const Transform& eye = chaser->transform();
  // At rest the camera is 20 behind the model and 5 above it, facing the point one unit up that
  // lookAtVector gives.
  expectNear(eye.position(), {0, 5, -20}, 1e-2f);
  expectNear(eye.rotation().rotate({0, 0, 1}), normalized(Vec3{0, 1, 0} - eye.position()), 1e-3f);
}

TEST_F(Chase, SpeedWidensTheDistanceAndTheHeadingFollowsAcrossTheSeam) {
  chaser->transform().setRotation(Quat::euler(0, 350, 0));
  model->transform().setRotation(Quat::euler(0, 10, 0));
  body->setVelocity({0, 0, 10});
  frames(1);
  // From 350 to 10 is 20 degrees through zero. After one frame the gap must already be smaller,
  // whereas a turn the long way round would widen it.
  EXPECT_LT(std::abs(deltaAngle(chaser->currentRotationAngle, 10)), 20.0f);
  frames(600);
  // The resting distance of 20 plus speed 10 times distanceMultiplier 0.5.
  EXPECT_NEAR(chaser->usedDistance, 25.0f, 1e-2f);
  EXPECT_NEAR(deltaAngle(chaser->currentRotationAngle, 10), 0.0f, 1e-2f);
}

TEST_F(Chase, ADragOnItsObjectSaysHello) {
  // On the line from the main camera to the model, so the pointer's ray meets this small collider
  // first. The target is cleared below so that following does not move the object away.
  chaser->gameObject().transform().setPosition({0, 1, -3});
  chaser->gameObject().AddComponent<SphereCollider>().radius = 0.1f;
  chaser->target = nullptr;
  LogCapture log;
  drag(kCentre, 0, 0, true);
  EXPECT_TRUE(log.contains("Hello"));
}

}  // namespace
}  // namespace ct::test
