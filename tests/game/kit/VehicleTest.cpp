/*
 * Drives built vehicles on flat ground and checks how they move, come to rest, sound and copy.
 * Each test builds a vehicle, usually lets it settle, feeds it throttle through the shared
 * "Vertical" axis or the controller's own fields, and advances the engine in fixed steps before
 * reading the Rigidbody. The axis belongs to the engine and not to a vehicle, so a test that
 * raises it puts it back to 0 before going on to the next vehicle or ending.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content/VehicleBuilder.h"
#include "content/VehicleCatalog.h"
#include "game/kit/AIDriver.h"
#include "game/kit/BikeController.h"
#include "game/kit/CarController.h"
#include "game/kit/CarRig.h"
#include "game/kit/EngineSound.h"
#include "runtime/Audio.h"
#include "game/kit/WheelVehicle.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Rigidbody.h"
#include "support/EngineFixture.h"
#include "support/FixedStep.h"
#include "support/FlatGround.h"

namespace ct::test {
namespace {

class VehicleTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    addFlatGround(engine());
  }
  GameObject& vehicle(int index) {
    GameObject& v = buildVehicle(engine(), index, {0, 0, 0}, Quat::identity());
    return v;
  }
  // Adding 0.5 before the cast rounds to the nearest step count; plain truncation could lose a
  // step when the float division lands just under a whole number.
  void seconds(float s) { step(static_cast<int>(s / kFixed + 0.5f), kFixed); }
};

// Every vehicle of the list, left alone on flat ground, settles and then stays still.
TEST_F(VehicleTest, AVehicleAtRestStaysAtRestForFiveSeconds) {
  const int count = static_cast<int>(assets::vehicles().size());
  ASSERT_GE(count, 4);
  for (int i = 0; i < count; ++i) {
    GameObject& v = buildVehicle(engine(), i, {i * 6.0f, 0, 0}, Quat::identity());
    auto& body = *v.GetComponent<Rigidbody>();
    seconds(2);
    // The reference is taken after two seconds of settling, so the drop onto the wheels does not
    // count. The position check catches what the speed check lets through: a steady creep of 0.009
    // m/s passes the 0.01 limit but adds up to 0.045 m over five seconds.
    const Vec3 settled = body.position();
    float fastest = 0;
    for (int s = 0; s < 250; ++s) {
      step(1, kFixed);
      fastest = std::max(fastest, body.speed());
    }
    EXPECT_LT(fastest, 0.01f) << v.name;
    EXPECT_LT((body.position() - settled).length(), 0.01f) << v.name;
    EXPECT_GT(body.position().y, 0.2f) << v.name << " sank";
    engine().Destroy(v);
    step(1, kFixed);
  }
}

TEST_F(VehicleTest, FromRestFullThrottleAcceleratesSmoothlyAndGoesStraight) {
  for (int index : {0, 2}) {
    GameObject& v = vehicle(index);
    auto& body = *v.GetComponent<Rigidbody>();
    auto& wheels = *v.GetComponent<WheelVehicle>();
    seconds(1.5f);
    engine().input().setAxis("Vertical", 1);
    float last = 0, biggestJump = 0;
    for (int s = 0; s < 150; ++s) {
      step(1, kFixed);
      // Only gains count, since the maximum starts at 0 and slowing down gives a negative
      // difference. The limit below is what the vehicle's own accel adds in one step, with half as
      // much again as slack.
      biggestJump = std::max(biggestJump, body.speed() - last);
      last = body.speed();
    }
    engine().input().setAxis("Vertical", 0);
    EXPECT_LT(biggestJump, wheels.accel * kFixed * 1.5f) << v.name;
    EXPECT_GT(body.position().z, 10.0f) << v.name;
    EXPECT_LT(std::fabs(body.position().x), 0.5f) << v.name;
    EXPECT_GT(body.rotation().rotate({0, 1, 0}).y, 0.95f) << v.name << " is not upright";
    engine().Destroy(v);
    // The next vehicle is built at the same origin, so the old one has to be gone first.
    step(1, kFixed);
  }
}

TEST_F(VehicleTest, SwitchedOffPartsTakeNoInput) {
  struct Case {
    int index;
    const char* what;
  };
  // One part is switched off at a time while the others stay on, so each case shows that this part
  // alone is enough to cut the throttle.
  for (const Case& c : {Case{0, "AIDriver"}, Case{0, "BikeController"}, Case{2, "CarRig"}, Case{2, "AIDriver"}}) {
    GameObject& v = vehicle(c.index);
    auto& body = *v.GetComponent<Rigidbody>();
    seconds(1);
    // The names are compared as std::string because == on two char pointers would compare
    // addresses. The casts give the branches one common type, and any name other than the first
    // two falls through to BikeController.
    Component* off = c.what == std::string("AIDriver") ? static_cast<Component*>(v.GetComponent<AIDriver>())
                     : c.what == std::string("CarRig") ? static_cast<Component*>(v.GetComponent<CarRig>())
                                                       : static_cast<Component*>(v.GetComponent<BikeController>());
    off->setEnabled(false);
    engine().input().setAxis("Vertical", 1);
    seconds(2);
    EXPECT_LT(body.speed(), 0.05f) << c.what;
    off->setEnabled(true);
    seconds(2);
    EXPECT_GT(body.speed(), 3.0f) << c.what << " switched on again";
    engine().input().setAxis("Vertical", 0);
    engine().Destroy(v);
    step(1, kFixed);
  }
}

TEST_F(VehicleTest, TheBikeControllerStopsPushingWhenItsInputsAreCleared) {
  GameObject& v = vehicle(0);
  auto& body = *v.GetComponent<Rigidbody>();
  // With the AIDriver off, the throttle comes from the field this test writes on the controller,
  // not from the input axis.
  v.GetComponent<AIDriver>()->setEnabled(false);
  auto& bike = *BikeController::manager;
  EXPECT_EQ(&bike, v.GetComponent<BikeController>());
  bike.accelFwd = 1;
  seconds(2);
  EXPECT_GT(body.speed(), 4.0f);
  bike.inputActive = false;
  seconds(2);
  EXPECT_LT(body.speed(), 0.05f);
  bike.inputActive = true;
  // Zeroed before the next step runs, so the controller is never stepped with input active again
  // and the old throttle of 1 still set.
  bike.accelFwd = 0;
  seconds(1);
  EXPECT_LT(body.speed(), 0.05f);
}

TEST_F(VehicleTest, AVehicleOnItsRoofRightsItselfAfterTwoSeconds) {
  GameObject& v = buildVehicle(engine(), 2, {0, 2, 0}, Quat::euler(0, 30, 180));
  auto& body = *v.GetComponent<Rigidbody>();
  seconds(1.5f);
  // An up vector pointing below the horizon shows that it landed on its roof and has not yet
  // turned; without this check the later one would pass for a vehicle that never lay upside down.
  EXPECT_LT(body.rotation().rotate({0, 1, 0}).y, 0);
  seconds(3);
  EXPECT_GT(body.rotation().rotate({0, 1, 0}).y, 0.95f);
  EXPECT_LT((Vec3{body.position().x, 0, body.position().z}.length()), 1.5f) << "rights itself where it lies";
}

TEST_F(VehicleTest, AFrozenVehicleStaysWhereItIsUnderFullThrottle) {
  GameObject& v = vehicle(1);
  auto& body = *v.GetComponent<Rigidbody>();
  engine().input().setAxis("Vertical", 1);
  seconds(1);
  body.constraints = RigidbodyConstraints::FreezeAll;
  // One step with the constraint in force comes before the position is recorded, so the later
  // comparison can be exact. The throttle stays held throughout, which is why the vehicle pulls
  // away once the constraint is lifted.
  step(1, kFixed);
  const Vec3 at = body.position();
  seconds(2);
  EXPECT_EQ(body.position(), at);
  body.constraints = RigidbodyConstraints::None;
  seconds(1);
  EXPECT_GT((body.position() - at).length(), 1.0f);
  engine().input().setAxis("Vertical", 0);
}

// At top speed the car must stop at a 0.2 m wall, not pass through it.
TEST_F(VehicleTest, TopSpeedDoesNotTunnelThroughAThinWall) {
  GameObject& wall = engine().CreateObject("Wall");
  wall.transform().localPosition = {0, 1, 120};
  wall.AddComponent<BoxCollider>().size = {20, 2, 0.2f};
  GameObject& v = vehicle(1);
  auto& body = *v.GetComponent<Rigidbody>();
  seconds(0.5f);
  // Set directly so that no run-up is needed. Above 10 m/s a 0.02 s step covers more than the
  // wall's 0.2 m, so checking only end positions could miss it.
  body.setVelocity({0, 0, v.GetComponent<WheelVehicle>()->topSpeed});
  engine().input().setAxis("Vertical", 1);
  seconds(8);
  engine().input().setAxis("Vertical", 0);
  EXPECT_LT(body.position().z, 120.0f);
  // The lower bound proves that the vehicle did reach the wall; one that stopped early would pass
  // the first check alone.
  EXPECT_GT(body.position().z, 110.0f);
}

}  // namespace
}  // namespace ct::test

namespace ct::test {
namespace {

TEST_F(VehicleTest, TheEnginePitchFollowsTheSpeedAndMuteSilencesItForGood) {
  for (int index : {0, 2}) {
    GameObject& v = vehicle(index);
    auto& sound = *v.GetComponent<EngineSound>();
    auto& source = *v.GetComponent<AudioSource>();
    seconds(0.5f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_TRUE(source.loop);
    const float idle = source.pitch;
    engine().input().setAxis("Vertical", 1);
    seconds(3);
    EXPECT_GT(source.pitch, idle + 0.3f);
    if (index == 0)
      BikeController::manager->Mute();
    else
      CarController::manager->Mute();
    seconds(1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(sound.muted());
    // Switching the object off and on must not restart the sound, even with the throttle still
    // held.
    v.SetActive(false);
    v.SetActive(true);
    seconds(1);
    EXPECT_FALSE(source.isPlaying()) << "muted until the next scene";
    engine().input().setAxis("Vertical", 0);
    engine().Destroy(v);
    step(1, kFixed);
  }
}

}  // namespace
}  // namespace ct::test

namespace ct::test {
namespace {

TEST_F(VehicleTest, ACopiedVehicleIsABodyOfItsOwnWithItsOwnWheels) {
  GameObject& original = vehicle(2);
  step(1, kFixed);
  GameObject& copy = engine().Instantiate(original);
  // Moved 8 m aside so that the two do not overlap.
  copy.transform().setPosition({8, 0.42f, 0});
  auto& wheels = *copy.GetComponent<WheelVehicle>();
  for (const auto& w : wheels.wheels)
    if (auto* visual = w.visual.get()) {
      // A wheel visual still parented to the original would mean that the copy turns the other
      // vehicle's wheels.
      EXPECT_EQ(&visual->transform().parent()->gameObject(), &copy);
    }
  // Both vehicles listen to the same axis, so the original is cut off from it and only the copy
  // should move.
  original.GetComponent<AIDriver>()->setEnabled(false);
  engine().input().setAxis("Vertical", 1);
  seconds(2);
  engine().input().setAxis("Vertical", 0);
  EXPECT_GT(copy.GetComponent<Rigidbody>()->speed(), 3.0f);
  EXPECT_LT(original.GetComponent<Rigidbody>()->speed(), 0.05f);
  EXPECT_GT(copy.GetComponent<Rigidbody>()->position().z, 2.0f);
}

}  // namespace
}  // namespace ct::test
