/*
 * Rides a built bike along a box floor by setting the input axes directly and stepping the engine,
 * and compares the dust component's own count with the Dust objects found in the scene.
 */
#include <gtest/gtest.h>

#include "content/VehicleBuilder.h"
#include "game/kit/BrakeDust.h"
#include "game/kit/WheelVehicle.h"
#include "runtime/GameObject.h"
#include "runtime/Input.h"
#include "runtime/physics/Collider.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

// A bike on a long floor: riding raises no dust, braking hard does, and the puffs are gone
// soon after it has stopped.
TEST(BrakeDust, ABikeBrakingHardLeavesDustThatFades) {
  TempDir dir;
  Engine engine(EngineOptions{dir.path()});
  GameObject& floor = engine.CreateObject("Floor");
  auto& ground = floor.AddComponent<BoxCollider>();
  ground.size = {40, 1, 400};
  // The box is 1 thick, so a centre at -0.5 puts its top at y = 0, the height the bike is built
  // at.
  ground.center = {0, -0.5f, 0};
  GameObject& bike = buildVehicle(engine, 0, {0, 0, 0}, {});
  auto* vehicle = bike.GetComponent<WheelVehicle>();
  auto* dust = bike.GetComponent<BrakeDust>();
  ASSERT_NE(dust, nullptr);
  auto run = [&](float seconds) {
    // The step count is cut to a whole number: 0.3 s makes 18 steps.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.Step(1.0f / 60);
  };
  engine.input().setAxis("Vertical", 1);
  run(3);
  // Above minSpeed, a count of 0 cannot be put down to riding too slowly.
  ASSERT_GT(vehicle->speed(), dust->minSpeed);
  EXPECT_EQ(dust->puffs(), 0u);
  engine.input().setAxis("Vertical", 0);
  engine.input().setAxis("Brake", 1);
  run(0.3f);
  EXPECT_GT(dust->puffs(), 2u);
  EXPECT_FALSE(engine.FindAll("Dust").empty());
  run(4);
  EXPECT_LT(vehicle->speed(), dust->minSpeed);
  EXPECT_EQ(dust->puffs(), 0u);
  EXPECT_TRUE(engine.FindAll("Dust").empty());
}

}  // namespace
}  // namespace ct::test
