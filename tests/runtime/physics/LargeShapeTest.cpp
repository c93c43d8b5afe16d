#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "runtime/GameObject.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

class LargeShapeTest : public EngineFixture {};

// A town's ground is one box hundreds of metres wide; a wheel looking down from a hand's
// breadth above it must read its distance to the millimetre, wherever it stands.
TEST_F(LargeShapeTest, RaysReadTheDistanceToAWideGroundBoxExactly) {
  for (float size : {40.0f, 440.0f, 1000.0f, 4000.0f}) {
    GameObject& ground = engine().CreateObject("Ground");
    ground.transform().localPosition = {0, -0.5f, 0};
    ground.AddComponent<BoxCollider>().size = {size, 1, size};
    float worst = 0;
    int misses = 0;
    for (int i = 0; i < 200; ++i) {
      const float x = std::fmod(i * 3.7f, size * 0.9f) - size * 0.45f, z = std::fmod(i * 1.3f, size * 0.9f) - size * 0.45f;
      const float h = 0.05f + static_cast<float>(i % 9) * 0.08f;
      auto hit = Physics::Raycast({x, h, z}, {0, -1, 0}, 2);
      if (!hit) {
        ++misses;
        continue;
      }
      worst = std::max(worst, std::fabs(hit->distance - h));
      EXPECT_NEAR(hit->normal.y, 1, 1e-3f);
    }
    EXPECT_EQ(misses, 0) << size << " m";
    EXPECT_LT(worst, 0.002f) << size << " m";
    engine().Destroy(ground);
    step(1, 0.02f);
  }
}

// A ball rolling fast just above a wide ground (the swept test for fast bodies runs every
// step) goes on rolling: its motion and its velocity agree.
TEST_F(LargeShapeTest, AFastBodySlidingOverAWideGroundIsNotHeldBackByTheSweep) {
  GameObject& ground = engine().CreateObject("Ground");
  ground.transform().localPosition = {0, -0.5f, 0};
  ground.AddComponent<BoxCollider>().size = {440, 1, 440};
  GameObject& puck = engine().CreateObject("Puck");
  puck.transform().localPosition = {0, 0.3f, -150};
  auto& body = puck.AddComponent<Rigidbody>();
  body.mass = 100;
  auto& shape = puck.AddComponent<BoxCollider>();
  shape.size = {1.8f, 0.6f, 4};
  shape.friction = 0;
  step(1, 0.02f);
  body.setVelocity({0, 0, 20});
  Vec3 last = body.position();
  int held = 0;
  for (int s = 0; s < 600; ++s) {
    step(1, 0.02f);
    const float moved = (body.position() - last).length() / 0.02f;
    if (std::fabs(moved - body.speed()) > 1.0f) ++held;
    last = body.position();
  }
  EXPECT_EQ(held, 0);
  EXPECT_GT(body.position().z, 80.0f);
}

}  // namespace
}  // namespace ct::test
