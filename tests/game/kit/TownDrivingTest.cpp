#include <gtest/gtest.h>

#include <cmath>

#include "content/VehicleBuilder.h"
#include "game/kit/WheelVehicle.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Rigidbody.h"
#include "support/EngineFixture.h"
#include "support/FixedStep.h"

namespace ct::test {
namespace {

// Down one of the town's streets, off the ground's middle.
constexpr float kStreet = 80;

// The level's ground: one wide box, the town's flat slabs flush with it (seams every few
// metres), and ramps to land from.
class TownDrivingTest : public EngineFixture, public ::testing::WithParamInterface<float> {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    const float width = GetParam();
    GameObject& ground = engine().CreateObject("Ground");
    ground.transform().localPosition = {0, -0.5f, 0};
    ground.AddComponent<BoxCollider>().size = {width, 1, width};
    GameObject& town = engine().CreateObject("Town");
    auto& slabs = town.AddComponent<CompoundCollider>();
    for (int i = 0; i < 40; ++i) slabs.boxes.push_back({{kStreet, -0.1f, -150.0f + i * 3.0f}, {12, 0.2f, 1.5f}, {}});
    for (float z : {0.0f, 60.0f, 120.0f}) {
      GameObject& ramp = engine().CreateObject("Ramp");
      ramp.transform().localPosition = {kStreet, 0.7f, z};
      ramp.transform().localRotation = Quat::euler(-11, 0, 0);
      ramp.AddComponent<BoxCollider>().size = {6, 0.3f, 7};
    }
  }
};

// Driven straight down the street at about 50 km/h, over the seams and off the ramps, every
// vehicle keeps going: what its body says it moves at is what it really moves, its wheels
// find the ground again after each landing, and it gets to the far end.
TEST_P(TownDrivingTest, AVehicleKeepsMovingOverSeamsAndAfterRampLandings) {
  for (int index : {0, 1, 2, 3}) {
    GameObject& v = buildVehicle(engine(), index, {kStreet, 0, -170}, Quat::identity());
    auto& body = *v.GetComponent<Rigidbody>();
    auto& wheels = *v.GetComponent<WheelVehicle>();
    step(50, kFixed);
    body.setVelocity({0, 0, 14});
    engine().input().setAxis("Vertical", 1);
    Vec3 last = body.position();
    int mismatched = 0, stalled = 0, airborne = 0;
    for (int s = 0; s < 1600 && body.position().z < 180; ++s) {
      // Held at about 50 km/h, as a rider would.
      engine().input().setAxis("Vertical", body.speed() < 14 ? 1.0f : 0.0f);
      step(1, kFixed);
      const float moved = (body.position() - last).length() / kFixed;
      if (std::fabs(moved - body.speed()) > 1.5f) ++mismatched;
      if (moved < 1.0f) ++stalled;
      airborne = wheels.groundedWheels() == 0 ? airborne + 1 : 0;
      ASSERT_LT(airborne, 100) << v.name << " lost the ground for 2 s at z " << body.position().z;
      last = body.position();
    }
    engine().input().setAxis("Vertical", 0);
    EXPECT_EQ(mismatched, 0) << v.name;
    EXPECT_EQ(stalled, 0) << v.name;
    EXPECT_GT(body.position().z, 180.0f) << v.name;
    EXPECT_GT(body.rotation().rotate({0, 1, 0}).y, 0.9f) << v.name;
    engine().Destroy(v);
    step(1, kFixed);
  }
}

// The level's ground, and one far wider (where a convex ray test loses the ground).
INSTANTIATE_TEST_SUITE_P(Grounds, TownDrivingTest, ::testing::Values(440.0f, 4000.0f));

}  // namespace
}  // namespace ct::test
