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

constexpr float kFrame = 1.0f / 60;

class BlockedDrivingTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    addFlatGround(engine());
  }
  GameObject& solid(std::string name, Vec3 at, Vec3 size, float heading = 0) {
    GameObject& o = engine().CreateObject(std::move(name));
    o.transform().localPosition = at;
    o.transform().localRotation = Quat::euler(0, heading, 0);
    o.transform().localScale = size;
    o.AddComponent<BoxCollider>();
    return o;
  }
  static float groundDistance(Vec3 a, Vec3 b) {
    Vec3 d = a - b;
    d.y = 0;
    return d.length();
  }
};

// Driving to a wall, a crate or a turned block ends next to it: within 2 m of the nearest
// point of its collider, at rest, whichever side the vehicle comes from.
TEST_F(BlockedDrivingTest, DrivingToASolidObjectStopsNextToItsNearestSurface) {
  struct Case {
    int vehicle;
    Vec3 at, size;
    float heading;
  };
  for (const Case& c : {Case{0, {0, 1.25f, 30}, {24, 2.5f, 0.4f}, 0}, Case{2, {0, 1.25f, 30}, {24, 2.5f, 0.4f}, 0},
                        Case{2, {12, 0.5f, 20}, {1, 1, 1}, 0}, Case{3, {-15, 1, 25}, {6, 2, 3}, 35}}) {
    GameObject& target = solid("Target", c.at, c.size, c.heading);
    GameObject& v = buildVehicle(engine(), c.vehicle, {0, 0, 0}, Quat::identity());
    auto& body = *v.GetComponent<Rigidbody>();
    step(30, kFrame);
    Autopilot pilot(engine());
    int frame = 0;
    for (; frame < 60 * 60 && pilot.drive(target) != Autopilot::State::Arrived; ++frame) step(1, kFrame);
    EXPECT_LT(frame, 60 * 60) << v.name << " never arrived, " << pilot.distance() << " m away";
    const Vec3 nearest = Autopilot::aimPoint(target, body.position());
    EXPECT_LE(groundDistance(nearest, body.position()), 2.0f) << v.name;
    EXPECT_GT(groundDistance(c.at, body.position()), 0.5f) << "not through it";
    EXPECT_LT(body.speed(), 0.3f) << v.name;
    engine().Destroy(v);
    engine().Destroy(target);
    step(1, kFrame);
  }
}

// A trigger is a point to drive to, as before: the vehicle stops near its middle.
TEST_F(BlockedDrivingTest, DrivingToATriggerStillAimsForItsMiddle) {
  GameObject& gate = solid("Gate", {0, 1.5f, 30}, {8, 3, 1});
  gate.GetComponent<BoxCollider>()->isTrigger = true;
  EXPECT_EQ(Autopilot::aimPoint(gate, {0, 0, 0}), gate.transform().position());
  GameObject& wall = solid("Wall", {0, 1.5f, 60}, {8, 3, 1});
  const Vec3 face = Autopilot::aimPoint(wall, {1, 0, 0});
  EXPECT_NEAR(face.z, 59.5f, 1e-4f);
  EXPECT_NEAR(face.x, 1, 1e-4f);
}

// Traffic whose next waypoint lies past the end of a wall it has its nose against backs
// off after being stuck for 2 s, tries again, and gets round.
TEST_F(BlockedDrivingTest, WaypointTrafficBacksOutOfAWallAndGetsRound) {
  solid("Wall", {0, 1.25f, 3.0f}, {20, 2.5f, 0.4f});
  struct Case {
    int vehicle;
    float halfLength;
  };
  for (const Case& c : {Case{2, 2.05f}, Case{0, 1.0f}}) {
    // Its nose a hand's breadth from the wall's face at z 2.8.
    GameObject& v = buildVehicle(engine(), c.vehicle, {0, 0, 2.6f - c.halfLength}, Quat::identity());
    auto& body = *v.GetComponent<Rigidbody>();
    GameObject& past = engine().CreateObject("Past");
    past.transform().localPosition = {22, 0, 14};
    GameObject& beyond = engine().CreateObject("Beyond");
    beyond.transform().localPosition = {22, 0, 60};
    auto& driver = *v.GetComponent<AIDriver>();
    driver.mode = AIDriver::Mode::Waypoints;
    driver.loopWaypoints = false;
    driver.waypoints = {&past, &beyond};
    float backedOff = 0;
    for (int frame = 0; frame < 40 * 60 && driver.nextWaypoint() == 0; ++frame) {
      step(1, kFrame);
      if (driver.lastInput().throttle < 0) backedOff += kFrame;
    }
    EXPECT_EQ(driver.nextWaypoint(), 1u) << v.name << " stuck at " << body.position().x << ", " << body.position().z;
    EXPECT_GT(backedOff, 0.5f) << v.name << " got round without backing off: the wall is not in its way";
    engine().Destroy(v);
    engine().Destroy(past);
    engine().Destroy(beyond);
    step(1, kFrame);
  }
}

}  // namespace
}  // namespace ct::test
