/*
 * Checks ray queries against boxes, balls and compounds: what is hit first, at what distance, and
 * what is left out by layer, reach, trigger or an ignored body. Most scenes lie along the z axis,
 * so an expected distance is the box's centre minus half its depth. Two tests also send bodies
 * through the same kinds of shapes, to show that fast motion and compounds are solid to them as
 * well.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/physics/ContactProbe.h"
#include "runtime/physics/Layers.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/PhysicsWorld.h"
#include "runtime/render/Camera.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

class RaycastTest : public EngineFixture {};

TEST_F(RaycastTest, TheFirstHitOnAMaskedLayerWithItsPointDistanceAndObject) {
  GameObject& near = box(engine(), "Near", {0, 0, 5}, {2, 2, 1});
  near.layer = 9;
  box(engine(), "Far", {0, 0, 10}, {2, 2, 1});
  box(engine(), "Sensor", {0, 0, 2}, {2, 2, 1}, true);
  struct Case {
    std::uint32_t mask;
    float reach;
    const char* object;
    float distance;
  };
  // Near's face is at 5 - 0.5 = 4.5 and Far's at 10 - 0.5 = 9.5, so a reach of 5 on layer 0 finds
  // nothing. Sensor stands in front of both but is a trigger, and is not reported even with kAll.
  for (const Case& c : {Case{layers::kAll, 100, "Near", 4.5f}, Case{layers::bit(0), 100, "Far", 9.5f},
                        Case{layers::bit(9), 100, "Near", 4.5f}, Case{layers::bit(0), 5, nullptr, 0},
                        Case{layers::bit(3), 100, nullptr, 0}}) {
    // The direction has length 2 on purpose of the check: distances still come out in world units,
    // not halved.
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 2}, c.reach, c.mask);
    if (!c.object) {
      EXPECT_FALSE(hit) << c.mask;
      continue;
    }
    ASSERT_TRUE(hit) << c.mask;
    EXPECT_EQ(hit->gameObject->name, c.object);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit->point.z, c.distance, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-4f);
  }
}

TEST_F(RaycastTest, AStaticColliderMovedByTheGameIsFoundWhereItNowIs) {
  GameObject& wall = box(engine(), "Wall", {0, 0, 5}, {2, 2, 1});
  step(1, 0.02f);
  wall.transform().localPosition = {0, 0, 8};
  // Lets the physics world take up the new place before the ray is cast; the near face is then at
  // 8 - 0.5 = 7.5.
  step(1, 0.02f);
  auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 7.5f, 1e-4f);
}

TEST_F(RaycastTest, ABodysOwnRayCanLookPastItself) {
  Rigidbody& body = ball(engine(), "Ball", {0, 1, 0}, 0.5f);
  body.useGravity = false;
  box(engine(), "Ground", {0, -0.5f, 0}, {10, 1, 10});
  // The ray starts above the ball, which spans y from 0.5 to 1.5, so an ordinary ray stops there
  // and only the ignoring one gets down to the ground.
  auto hit = Physics::RaycastIgnoring(body, {0, 3, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject->name, "Ground");
  EXPECT_EQ(Physics::Raycast({0, 3, 0}, {0, -1, 0}, 10)->gameObject->name, "Ball");
}

TEST_F(RaycastTest, ARayThroughTheMiddleOfTheScreenHitsWhatTheCameraLooksAt) {
  GameObject& eye = engine().CreateObject("Camera");
  auto& camera = eye.AddComponent<Camera>();
  eye.transform().localPosition = {0, 0, -10};
  box(engine(), "Target", {0, 0, 0}, {1, 1, 1});
  auto hit = Physics::ScreenRaycast(camera, {640, 360});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject->name, "Target");
  EXPECT_FALSE(Physics::ScreenRaycast(camera, {5, 5}));
}

TEST_F(RaycastTest, NonsenseRaysHitNothing) {
  box(engine(), "Wall", {0, 0, 5}, {2, 2, 1});
  // A zero direction, a negative reach and a NaN origin each give an empty result.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1));
  EXPECT_FALSE(Physics::Raycast({std::nanf(""), 0, 0}, {0, 0, 1}, 100));
}

// At 80 m/s a ball moves 1.6 m a step: it must still stop at a 0.2 m wall and cross a 1 m trigger.
TEST_F(RaycastTest, AFastBodyNeitherTunnelsThroughAThinWallNorSkipsATrigger) {
  Journal journal;
  GameObject& gate = box(engine(), "CheckPoint", {0, 0, 10}, {4, 4, 1}, true);
  gate.AddComponent<ContactProbe>(journal, "gate");
  box(engine(), "Wall", {0, 0, 30}, {4, 4, 0.2f});
  Rigidbody& body = ball(engine(), "Ball", {0, 0, 0}, 0.3f);
  body.useGravity = false;
  body.setVelocity({0, 0, 80});
  step(60, 0.02f);
  // Sixty steps of 1.6 m would carry the ball 96 m, far beyond the wall at 30, so staying short of
  // it means the wall stopped it.
  EXPECT_LT(body.position().z, 30.0f);
  const auto lines = journal.take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "gate.OnTriggerEnter(Ball)"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "gate.OnTriggerExit(Ball)"), 1);
}

}  // namespace
}  // namespace ct::test

namespace ct::test {
namespace {

// A town's boxes in one static compound: rays find the nearest box face, bodies land on them,
// and moving the town moves both.
TEST_F(RaycastTest, AStaticCompoundIsSolidToBodiesAndFoundByRaysWhereverItIs) {
  GameObject& town = engine().CreateObject("Town");
  auto& blocks = town.AddComponent<CompoundCollider>();
  blocks.boxes = {{{0, 1, 10}, {4, 2, 4}, {}}, {{0, 1, 20}, {4, 2, 4}, Quat::euler(0, 45, 0)}};
  auto hit = Physics::Raycast({0, 1, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject, &town);
  EXPECT_NEAR(hit->distance, 8.0f, 1e-3f);
  // Starts behind the first box, which ends at z = 12. The second is turned by 45 degrees and
  // points a corner at the ray, half a diagonal or 2 * sqrt(2) from its centre, which leaves about
  // 2.17.
  EXPECT_NEAR(Physics::Raycast({0, 1, 15}, {0, 0, 1}, 100)->distance, 5.0f - 2.0f * std::sqrt(2.0f), 1e-3f);
  Rigidbody& body = ball(engine(), "Ball", {0, 4, 10}, 0.5f);
  step(100, 0.02f);
  // The box's top is at 1 + 1 = 2, plus the ball's radius of 0.5.
  EXPECT_NEAR(body.position().y, 2.5f, 0.05f) << "it rests on the box";
  town.transform().localPosition = {0, 0, 5};
  step(1, 0.02f);
  EXPECT_NEAR(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 100)->distance, 13.0f, 1e-3f);
}

}  // namespace
}  // namespace ct::test
