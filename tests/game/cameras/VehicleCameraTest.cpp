/*
 * Drives a camera that follows a vehicle one simulated frame at a time and compares its transform
 * with places worked out independently by onRay. Each test starts from the same bike and camera,
 * changes the target, mask, viewpoints or heading, and runs at least one frame before reading the
 * result, because the camera mostly moves in the frame step. The position is usually checked
 * against the camera's own current yaw, since the heading lags behind the vehicle while the place
 * on the ray does not. The switch trigger is static, so it is shared by all cameras and outlives a
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "CameraFixture.h"
#include "game/cameras/VehicleCamera1.h"
#include "game/cameras/VehicleCamera2.h"
#include "game/cameras/PointerRay.h"
#include "runtime/Rotation.h"
#include "runtime/Smoothing.h"

namespace ct::test {
namespace {

constexpr float kRad = std::numbers::pi_v<float> / 180.0f;

class VehicleCameraTest : public CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    // Cleared here and again in TearDown, since a static flag left set by one test would switch
    // the camera in the next one's first frame.
    VehicleCamera1::camSwitchTrig = false;
    vehicle = &engine().CreateObject("Bike");
    GameObject& eye = engine().CreateObject("Camera");
    camera = &eye.AddComponent<VehicleCamera1>();
    camera->target = vehicle;
  }
  void TearDown() override {
    VehicleCamera1::camSwitchTrig = false;
    CameraFixture::TearDown();
  }
  Transform& eye() { return camera->transform(); }
  float yaw() { return eulerAngles(eye().rotation()).y; }
  // The key is down for exactly one frame and is let go afterwards, so calling this several times
  // in a row gives separate presses.
  void pressC() {
    engine().input().pressKey("c");
    frames(1);
    engine().input().beginFrame();
    engine().input().releaseKey("c");
  }
  // Where the follow view puts the camera for a heading, at a given distance along the ray.
  Vec3 onRay(float yawDeg, float along) {
    // The direction has unit length, so along is a true distance from the point height above the
    // vehicle. With Angle 20 and heading 0 it is (0, 0.342, -0.940): 5 along the ray is 1.71 up
    // and 4.70 behind. At heading 90 the backward part points to -x instead.
    const float a = camera->Angle * kRad, y = yawDeg * kRad;
    return vehicle->transform().position() + Vec3{0, camera->height, 0} +
           Vec3{-std::sin(y) * std::cos(a), std::sin(a), -std::cos(y) * std::cos(a)} * along;
  }
  GameObject* vehicle = nullptr;
  VehicleCamera1* camera = nullptr;
};

TEST_F(VehicleCameraTest, TheFollowViewSitsBehindAndAboveAtTheFixedPitch) {
  vehicle->transform().setPosition({3, 0.5f, -2});
  frames(1);
  expectNear(eye().position(), onRay(0, 5));
  const Vec3 e = eulerAngles(eye().rotation());
  EXPECT_NEAR(e.x, 20.0f, 1e-3f);
  EXPECT_NEAR(e.z, 0.0f, 1e-3f);
}

TEST_F(VehicleCameraTest, APitchingRollingVehicleNeverTiltsTheCamera) {
  vehicle->transform().setRotation(Quat::euler(-25, 0, 30));
  for (int i = 0; i < 30; ++i) {
    frames(1);
    const Vec3 e = eulerAngles(eye().rotation());
    EXPECT_NEAR(e.x, 20.0f, 1e-3f);
    // deltaAngle compares round the circle, so a reading of 359.9999 counts as just below 0 and
    // not as a full turn away.
    EXPECT_NEAR(deltaAngle(e.z, 0), 0.0f, 1e-3f);
    EXPECT_NEAR(deltaAngle(e.y, 0), 0.0f, 1e-2f);
  }
}

struct SeamCase {
  float cameraYaw, vehicleYaw;
};

class FollowSeam : public VehicleCameraTest, public ::testing::WithParamInterface<SeamCase> {};

TEST_P(FollowSeam, TheHeadingFollowTurnsTheShortWayAndSettlesInAboutSmooth) {
  const auto c = GetParam();
  // The camera already has the follow pitch of 20, so only the heading has to move.
  eye().setRotation(Quat::euler(20, c.cameraYaw, 0));
  vehicle->transform().setRotation(Quat::euler(0, c.vehicleYaw, 0));
  // The gap is the short way round: 350 to 10 gives 20, not 340. For 90 to 270.5 the direct turn
  // would be 180.5, so the short way is 179.5 in the other direction.
  const float gap = std::abs(deltaAngle(c.cameraYaw, c.vehicleYaw));
  for (int i = 0; i < 18; ++i) {  // 0.3 s
    frames(1);
    // The gap may never grow. Turning the long way from 350 to 10 would pass 340 first, where the
    // gap is 30 instead of 20.
    EXPECT_LE(std::abs(deltaAngle(yaw(), c.vehicleYaw)), gap + 1e-3f) << "frame " << i;
    expectNear(eye().position(), onRay(yaw(), 5), 1e-3f);
  }
  EXPECT_LT(std::abs(deltaAngle(yaw(), c.vehicleYaw)), gap * 0.5f);
  frames(120);
  EXPECT_NEAR(deltaAngle(yaw(), c.vehicleYaw), 0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Headings, FollowSeam,
                         ::testing::Values(SeamCase{350, 10}, SeamCase{10, 350}, SeamCase{0, 170}, SeamCase{181, 359},
                                           SeamCase{90, 270.5f}));

TEST_F(VehicleCameraTest, ScenerySeenOnTheMaskBringsTheCameraCloser) {
  // A ball sitting on the ray 3 units out, its near surface 2.5 out.
  ball("Tree", onRay(0, 3), 0.5f, 8);
  frames(1);
  expectNear(eye().position(), onRay(0, 5));  // no layers in the mask: nothing blocks
  camera->lineOfSightMask = 1u << 8;
  frames(1);
  expectNear(eye().position(), onRay(0, 2.5f - camera->clearance), 1e-3f);  // short of the surface
  // The ball is on layer 8, so a mask with only bit 9 ignores it, and the camera is back at its
  // full distance after a single frame.
  camera->lineOfSightMask = 1u << 9;
  frames(1);
  expectNear(eye().position(), onRay(0, 5));
  EXPECT_FLOAT_EQ(camera->AdjustLineOfSight({0, 1, 0}, {0, 0, 1}), 5.0f);
}

// After a crash: a wall behind, a post just beside the line, a ledge overhead. The camera
// ends outside every blocker, at least the clearance from it, with nothing between it and the
// vehicle.
struct Blocker {
  const char* what;
  Vec3 centre, size;
};

class CrashSight : public VehicleCameraTest, public ::testing::WithParamInterface<Blocker> {};

TEST_P(CrashSight, TheCameraKeepsAClearLineAndStaysOutOfWhatBlocksIt) {
  const Blocker b = GetParam();
  GameObject& block = engine().CreateObject(b.what);
  block.layer = 8;
  block.transform().setPosition(b.centre);
  block.AddComponent<BoxCollider>().size = b.size;
  camera->lineOfSightMask = 1u << 8;
  frames(2);
  const Vec3 at = eye().position();
  const Vec3 low = b.centre - b.size * 0.5f, high = b.centre + b.size * 0.5f;
  // The largest of the signed distances past the six faces: positive once the camera is beyond any
  // one face, negative only when it is inside all of them. For the wall, whose front face is at z
  // = -2.2 + 0.5 = -1.7, a camera at z = -1.5 gives 0.2.
  const float outside = std::max({low.x - at.x, at.x - high.x, low.y - at.y, at.y - high.y, low.z - at.z, at.z - high.z});
  EXPECT_GE(outside, camera->clearance * 0.8f) << "the camera about the clearance off the " << b.what;
  const Vec3 body = vehicle->transform().position() + Vec3{0, 0.2f, 0};
  // The line is cast from both ends, so a blocker that only one direction reports still fails the
  // test.
  for (auto [from, to] : {std::pair{at, body}, std::pair{body, at}}) {
    Ray ray;
    ray.origin = from;
    const Vec3 d = to - from;
    ray.direction = d * (1 / d.length());
    EXPECT_FALSE(castRay(ray, d.length(), 1u << 8)) << "nothing between the camera and the vehicle";
  }
  EXPECT_GT((at - body).length(), 0.5f) << "still looking at the vehicle from behind";
}

// The post spans x from 0.12 to 0.32, so the follow ray at x = 0 passes beside it without
// touching. The ledge's underside is at 1.6 - 0.3 = 1.3.
INSTANTIATE_TEST_SUITE_P(Crashes, CrashSight,
                         ::testing::Values(Blocker{"wall", {0, 2, -2.2f}, {20, 4, 1}},
                                           Blocker{"post", {0.22f, 2.5f, -4.5f}, {0.2f, 5, 0.2f}},
                                           Blocker{"ledge", {0, 1.6f, -1}, {6, 0.6f, 6}}));

TEST_F(VehicleCameraTest, ABlockerBeyondTheDistanceChangesNothing) {
  // The near surface is at 6 - 0.5 = 5.5 along the ray, past the 5 where the camera stands,
  // although the layer is on the mask.
  ball("Wall", onRay(0, 6), 0.5f, 8);
  camera->lineOfSightMask = 1u << 8;
  frames(1);
  expectNear(eye().position(), onRay(0, 5));
}

class SwitchRing : public VehicleCameraTest, public ::testing::WithParamInterface<int> {};

// Switch 0 is the follow view and 1 to n pick a viewpoint, so n = 3 gives 1, 2, 3, 0. With n = 0
// neither loop runs and the one press must leave Switch at 0.
TEST_P(SwitchRing, NPlusOnePressesComeBackToTheFollowView) {
  const int n = GetParam();
  for (int i = 0; i < n; ++i) {
    GameObject& view = engine().CreateObject("View" + std::to_string(i));
    view.transform().setPosition({10.0f * (i + 1), 4, 0});
    view.transform().setRotation(Quat::euler(30, 45.0f * i, 0));
    camera->cameraSwitchView.push_back(&view);
  }
  frames(1);
  for (int press = 1; press <= n; ++press) {
    pressC();
    EXPECT_EQ(camera->Switch, press);
    expectNear(eye().position(), {10.0f * press, 4, 0});
  }
  pressC();
  EXPECT_EQ(camera->Switch, 0);
  // The wrapping press already gives a follow-view frame.
  EXPECT_NEAR(eye().position().y, onRay(yaw(), 5).y, 1e-3f);
  expectNear(eye().position(), onRay(yaw(), 5), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Viewpoints, SwitchRing, ::testing::Values(0, 1, 3));

TEST_F(VehicleCameraTest, AViewpointPlacesAtOnceAndTurnsByFiveTimesTheFrameTime) {
  GameObject& view = engine().CreateObject("View");
  view.transform().setPosition({0, 10, 0});
  view.transform().setRotation(Quat::euler(0, 90, 0));
  camera->cameraSwitchView.push_back(&view);
  frames(1);
  const Quat before = eye().rotation();
  pressC();
  expectNear(eye().position(), {0, 10, 0});
  // One frame turns by a fixed share of the way, not a fixed angle: at 60 frames a second the
  // share is 5/60, about 0.083. The start rotation has to be taken before the press.
  EXPECT_LT(angleBetween(eye().rotation(), nlerp(before, view.transform().rotation(), 5 * kFrame)), 1e-3f);
  frames(120);
  EXPECT_LT(angleBetween(eye().rotation(), view.transform().rotation()), 0.01f);
  // Leaving it: the place jumps onto the follow ray, the heading swings back over time.
  pressC();
  expectNear(eye().position(), onRay(yaw(), 5), 1e-3f);
  EXPECT_GT(std::abs(deltaAngle(yaw(), 0)), 45.0f);
  frames(120);
  EXPECT_NEAR(deltaAngle(yaw(), 0), 0.0f, 0.05f);
}

TEST_F(VehicleCameraTest, TheSharedTriggerAdvancesOneCameraOnceAndClears) {
  GameObject& view = engine().CreateObject("View");
  GameObject& other = engine().CreateObject("OtherCamera");
  auto& second = other.AddComponent<VehicleCamera1>();
  second.target = vehicle;
  camera->cameraSwitchView.push_back(&view);
  second.cameraSwitchView.push_back(&view);
  frames(1);
  VehicleCamera1::camSwitchTrig = true;
  frames(1);
  // Whichever camera updates first takes the trigger, so the sum is checked and not a particular
  // camera. The three later frames show that the other one does not pick it up afterwards.
  EXPECT_EQ(camera->Switch + second.Switch, 1);
  EXPECT_FALSE(VehicleCamera1::camSwitchTrig);
  frames(3);
  EXPECT_EQ(camera->Switch + second.Switch, 1);
}

TEST_F(VehicleCameraTest, TheCarCameraSwitchesFromItsButtonAndIgnoresTheTrigger) {
  GameObject& view = engine().CreateObject("View");
  view.transform().setPosition({0, 7, 7});
  auto& car = engine().CreateObject("CarCamera").AddComponent<VehicleCamera2>();
  car.target = vehicle;
  car.cameraSwitchView.push_back(&view);
  frames(1);
  VehicleCamera1::camSwitchTrig = true;
  // An enabled VehicleCamera1 would take the trigger and clear it, and the car camera would then
  // have nothing to ignore.
  camera->setEnabled(false);
  frames(2);
  EXPECT_EQ(car.Switch, 0);
  car.CamSwitch1();
  EXPECT_EQ(car.Switch, 1);  // at once, outside the frame step
  frames(1);
  expectNear(car.transform().position(), {0, 7, 7});
  car.CamSwitch1();
  EXPECT_EQ(car.Switch, 0);
}

TEST_F(VehicleCameraTest, ADisabledCameraFreezesAndResumesWithItsView) {
  frames(1);
  const Vec3 at = eye().position();
  camera->setEnabled(false);
  vehicle->transform().setPosition({50, 0, 0});
  frames(5);
  // Exact equality, because a disabled camera must not write its position at all.
  EXPECT_EQ(eye().position(), at);
  camera->setEnabled(true);
  frames(1);
  expectNear(eye().position(), onRay(yaw(), 5), 1e-3f);
}

TEST_F(VehicleCameraTest, WithoutATargetTheCameraStandsStill) {
  camera->target = nullptr;
  eye().setPosition({1, 2, 3});
  frames(3);
  EXPECT_EQ(eye().position(), (Vec3{1, 2, 3}));
  camera->target = vehicle;
  // The object lasts until the frame ends, so the camera may still move in that frame. The
  // position is therefore set again before the check.
  engine().Destroy(*vehicle);
  frames(1);  // gone at the end of this frame
  eye().setPosition({1, 2, 3});
  frames(3);
  EXPECT_EQ(eye().position(), (Vec3{1, 2, 3}));
}

}  // namespace
}  // namespace ct::test
