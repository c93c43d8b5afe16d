/*
 * Drives built vehicles over flat ground, by the player's Autopilot and by an AIDriver on
 * waypoints, and checks that they get there and stop. The Autopilot is polled: drive() is called
 * once before each frame and reports when it has arrived, so a test must alternate it with step().
 * Time limits are counted in frames of a 60th of a second.
 */
#include <gtest/gtest.h>

#include "content/VehicleBuilder.h"
#include "game/kit/AIDriver.h"
#include "game/kit/Autopilot.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Rigidbody.h"
#include "support/EngineFixture.h"
#include "support/FlatGround.h"

namespace ct::test {
namespace {

class AutopilotTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    addFlatGround(engine());
  }
  // Frames until arrival, or -1 after `seconds`.
  int driveTo(Vec3 target, float seconds) {
    // The pilot lives only for this call, so by the time a caller inspects the controls it is
    // already gone. A result of 0 is a valid arrival, which is why callers test for 0 or more.
    Autopilot pilot(engine());
    for (int frame = 0; frame < seconds * 60; ++frame) {
      if (pilot.drive(target) == Autopilot::State::Arrived) return frame;
      step(1, 1.0f / 60);
    }
    return -1;
  }
};

TEST_F(AutopilotTest, ReachesPointsAheadAsideAndBehindAndStopsWithinTwoMetres) {
  struct Case {
    int vehicle;
    Vec3 target;
  };
  for (const Case& c : {Case{0, {0, 0, 40}}, Case{1, {25, 0, 10}}, Case{2, {-20, 0, -15}}, Case{3, {3, 0, -6}}}) {
    GameObject& v = buildVehicle(engine(), c.vehicle, {0, 0, 0}, Quat::identity());
    auto& body = *v.GetComponent<Rigidbody>();
    // Half a second for the vehicle to settle on its wheels before the drive starts.
    step(30, 1.0f / 60);
    const int frames = driveTo(c.target, 60);
    EXPECT_GE(frames, 0) << v.name << " never arrived; at " << body.position().x << "," << body.position().z;
    Vec3 off = c.target - body.position();
    // Only the distance over the ground counts; the height of the body above the target is
    // dropped.
    off.y = 0;
    EXPECT_LE(off.length(), 2.0f) << v.name;
    EXPECT_LT(body.speed(), 0.3f) << v.name;
    EXPECT_EQ(engine().input().GetAxis("Vertical"), 0.0f) << "the controls are let go";
    // Removed, with a frame to carry it out, so that the next vehicle starts at the same place
    // with nothing in its way.
    engine().Destroy(v);
    step(1, 1.0f / 60);
  }
}

TEST_F(AutopilotTest, WithoutAPlayersVehicleThereIsNothingToDrive) {
  GameObject& v = buildVehicle(engine(), 0, {0, 0, 0}, Quat::identity());
  step(1, 1.0f / 60);
  // The vehicle itself stays in the scene; switching off its driver is enough for the pilot to
  // find nothing to drive.
  v.GetComponent<AIDriver>()->setEnabled(false);
  Autopilot pilot(engine());
  EXPECT_EQ(pilot.drive({0, 0, 10}), Autopilot::State::NoVehicle);
}

TEST_F(AutopilotTest, TrafficFollowsItsWaypointsInOrder) {
  GameObject& v = buildVehicle(engine(), 2, {0, 0, 0}, Quat::identity());
  auto& driver = *v.GetComponent<AIDriver>();
  driver.mode = AIDriver::Mode::Waypoints;
  // Without this the driver would have a next point after the last one and the final check for
  // standing still could not hold.
  driver.loopWaypoints = false;
  for (Vec3 at : {Vec3{0, 0, 30}, Vec3{20, 0, 40}}) {
    GameObject& w = engine().CreateObject("Waypoint");
    w.transform().localPosition = at;
    driver.waypoints.push_back(&w);
  }
  step(60 * 5, 1.0f / 60);
  EXPECT_EQ(driver.nextWaypoint(), 1u);
  step(60 * 10, 1.0f / 60);
  auto& body = *v.GetComponent<Rigidbody>();
  // The target takes the body's own height, so the 6 m are measured over the ground.
  EXPECT_LT((body.position() - Vec3{20, body.position().y, 40}).length(), 6.0f);
  EXPECT_LT(body.speed(), 0.5f) << "it stops at the last one";
}

}  // namespace
}  // namespace ct::test

namespace ct::test {
namespace {

// Up a ramp and parked on its slope: the car arrives at full speed (nothing holds it back on the
// way) and then stands still there, held against the slope.
TEST_F(AutopilotTest, ACarParkedOnARampStaysStill) {
  GameObject& ramp = engine().CreateObject("Ramp");
  ramp.transform().localPosition = {-12, 0.9f, 35};
  // Tilts the far end up. Half the length, 4.5, times sin 12° is 0.94, about the centre's height
  // of 0.9, so the near end comes down to the ground and the car can drive on.
  ramp.transform().localRotation = Quat::euler(-12, 0, 0);
  ramp.AddComponent<BoxCollider>().size = {6, 0.4f, 9};
  GameObject& car = buildVehicle(engine(), 2, {6, 0, 0}, Quat::identity());
  auto& body = *car.GetComponent<Rigidbody>();
  step(30, 1.0f / 60);
  float fastest = 0;
  Autopilot pilot(engine());
  int frames = 0;
  for (; frames < 60 * 30 && pilot.drive(ramp.transform().position()) != Autopilot::State::Arrived; ++frames) {
    step(1, 1.0f / 60);
    fastest = std::max(fastest, body.speed());
  }
  ASSERT_LT(frames, 60 * 30);
  EXPECT_GT(fastest, 10.0f);
  EXPECT_GT(body.position().y, 1.0f) << "it is up on the ramp";
  // One second to come to rest, then the highest speed over the next 5 s is taken, so even a brief
  // slip down the slope would show.
  step(60, 1.0f / 60);
  float creep = 0;
  for (int i = 0; i < 300; ++i) {
    step(1, 1.0f / 60);
    creep = std::max(creep, body.speed());
  }
  EXPECT_LT(creep, 0.01f);
}

}  // namespace
}  // namespace ct::test
