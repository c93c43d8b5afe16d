#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/Log.h"
#include "runtime/physics/ContactProbe.h"
#include "runtime/physics/PhysicsWorld.h"
#include "support/EngineFixture.h"
#include "support/FixedStep.h"

namespace ct::test {
namespace {

class BodyChangesTest : public EngineFixture {
 protected:
  Rigidbody& floating(std::string name, Vec3 at) {
    Rigidbody& body = ball(engine(), std::move(name), at);
    body.useGravity = false;
    return body;
  }
};

// A pose the game sets on a moving body survives frames that run no physics step, and the
// body goes on from it at the next step.
TEST_F(BodyChangesTest, APoseSetBetweenStepsIsKeptAndPickedUp) {
  Rigidbody& body = floating("Ball", {0, 0, 0});
  body.setVelocity({1, 0, 0});
  step(1, 0.03f);  // one step, half of the next waiting
  Transform& t = body.gameObject().transform();
  t.setPosition({10, 0, 0});
  step(1, 0.005f);  // no step in this frame
  EXPECT_EQ(t.position().x, 10.0f);
  step(1, 0.01f);
  EXPECT_NEAR(body.position().x, 10.02f, 1e-4f);
}

TEST_F(BodyChangesTest, ATeleportWhilePausedHoldsAndIsWhereTheBodyResumes) {
  Rigidbody& body = ball(engine(), "Ball", {0, 5, 0});
  step(5, kFixed);
  engine().time().timeScale = 0;
  body.Teleport({4, 8, 2}, Quat::euler(0, 90, 0));
  step(10, 1.0f / 60);
  EXPECT_EQ(body.gameObject().transform().position(), (Vec3{4, 8, 2}));
  engine().time().timeScale = 1;
  step(1, kFixed);
  EXPECT_NEAR(body.position().x, 4, 1e-4f);
  EXPECT_NEAR(body.position().y, 8, 0.01f);
}

// A body walked by its transform every frame (60 a second, steps every 0.02 s) keeps every
// frame's move, including those of frames without a step.
TEST_F(BodyChangesTest, ABodyMovedByItsTransformEachFrameCoversTheWholeWay) {
  Rigidbody& body = floating("Walker", {0, 0, 0});
  Transform& t = body.gameObject().transform();
  for (int frame = 0; frame < 120; ++frame) {
    t.setPosition(t.position() + Vec3{1.6f / 60, 0, 0});
    step(1, 1.0f / 60);
  }
  EXPECT_NEAR(t.position().x, 3.2f, 0.01f);
}

// A push given to a body that has not had its first step yet is applied at that step, just
// as the same push moves a body that has been in the world for a while.
TEST_F(BodyChangesTest, APushBeforeTheFirstStepIsApplied) {
  struct Case {
    const char* name;
    void (*push)(Rigidbody&);
  };
  const Case cases[] = {
      {"VelocityChange", [](Rigidbody& b) { b.AddForce({3, 0, 0}, ForceMode::VelocityChange); }},
      {"Force", [](Rigidbody& b) { b.AddForce({0, 0, 50}); }},
      {"Torque", [](Rigidbody& b) { b.AddTorque({0, 0, 1}, ForceMode::Impulse); }},
      {"AtPosition", [](Rigidbody& b) {
         b.AddForceAtPosition({0, 0, 1}, b.gameObject().transform().position() + Vec3{0.25f, 0, 0}, ForceMode::Impulse);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    Rigidbody& old = floating("Old", {-10, 0, 0});
    step(1, kFixed);
    Rigidbody& fresh = floating("New", {10, 0, 0});
    c.push(old);
    c.push(fresh);
    step(1, kFixed);
    const Vec3 v = fresh.velocity(), w = fresh.angularVelocity();
    EXPECT_GT(v.length() + w.length(), 0.5f);
    EXPECT_NEAR(v.x, old.velocity().x, 1e-4f);
    EXPECT_NEAR(v.y, old.velocity().y, 1e-4f);
    EXPECT_NEAR(v.z, old.velocity().z, 1e-4f);
    EXPECT_NEAR(w.x, old.angularVelocity().x, 1e-4f);
    EXPECT_NEAR(w.y, old.angularVelocity().y, 1e-4f);
    EXPECT_NEAR(w.z, old.angularVelocity().z, 1e-4f);
  }
}

// An absurd push is refused like a non-finite one, and the body stays in the simulation.
TEST_F(BodyChangesTest, AnAbsurdPushIsStoppedWithALogLineAndTheBodyMovesAgain) {
  LogCapture log;
  Rigidbody& body = floating("Ball", {1, 2, 3});
  step(2, kFixed);
  body.AddForce({1e8f, 0, 0}, ForceMode::VelocityChange);
  step(1, kFixed);
  EXPECT_EQ(body.position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(body.speed(), 0.0f);
  EXPECT_TRUE(log.contains("Physics: Ball went non-finite and is back at its last good pose"));
  body.Teleport({0, 2, 0}, Quat::identity());
  body.setVelocity({1, 0, 0});
  step(50, kFixed);
  EXPECT_NEAR(body.position().x, 1.0f, 0.02f);
}

TEST_F(BodyChangesTest, AnAbsurdForceIsUndoneAfterTheStepItActedIn) {
  LogCapture log;
  Rigidbody& body = floating("Ball", {1, 2, 3});
  step(2, kFixed);
  body.AddForce({0, 0, 1e12f});
  step(1, kFixed);
  EXPECT_EQ(body.position(), (Vec3{1, 2, 3}));
  EXPECT_TRUE(log.contains("Physics: Ball went non-finite and is back at its last good pose"));
}

// A frame time that is not a finite, non-negative number counts as no time at all.
TEST_F(BodyChangesTest, ABadFrameTimeCountsAsZero) {
  for (float bad : {std::nanf(""), -0.5f, std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(bad);
    start();
    ball(engine(), "Ball", {0, 5, 0});
    engine().Step(bad);
    EXPECT_EQ(engine().physics().steps(), 0);
    EXPECT_EQ(engine().time().time, 0.0);
    EXPECT_EQ(engine().time().unscaledTime, 0.0);
    step(5, kFixed);
    EXPECT_EQ(engine().physics().steps(), 5);
  }
}

}  // namespace
}  // namespace ct::test

namespace ct::test {
namespace {

class WorldChangesTest : public EngineFixture {
 protected:
  GameObject& ground() { return box(engine(), "Ground", {0, -5, 0}, {40, 10, 40}); }
};

// Bodies already resting on the ground hear of collision-matrix and layer changes.
TEST_F(WorldChangesTest, ARestingBodyFallsThroughOnceItsLayersStopColliding) {
  ground();
  Rigidbody& byMatrix = ball(engine(), "ByMatrix", {-3, 0.3f, 0});
  byMatrix.gameObject().layer = 9;
  Rigidbody& byLayer = ball(engine(), "ByLayer", {3, 0.3f, 0});
  byLayer.gameObject().layer = 10;
  step(150, kFixed);
  ASSERT_NEAR(byMatrix.position().y, 0.25f, 0.02f);
  ASSERT_NEAR(byLayer.position().y, 0.25f, 0.02f);
  engine().physics().IgnoreLayerCollision(0, 9);
  byLayer.gameObject().layer = 9;
  step(60, kFixed);
  EXPECT_LT(byMatrix.position().y, -1.0f);
  EXPECT_LT(byLayer.position().y, -1.0f);
}

// A trigger that starts to see a resting ball's layer hears it enter.
TEST_F(WorldChangesTest, ATriggerHearsARestingBodyOnceItsLayersCollideAgain) {
  ground();
  Journal journal;
  GameObject& zone = box(engine(), "Zone", {0, 1, 0}, {4, 2, 4}, true);
  zone.layer = 12;
  zone.AddComponent<ContactProbe>(journal, "zone");
  engine().physics().IgnoreLayerCollision(12, 0);
  Rigidbody& body = ball(engine(), "Ball", {0, 0.25f, 0});
  step(100, kFixed);
  body.Sleep();
  step(5, kFixed);
  ASSERT_TRUE(journal.take().empty());
  engine().physics().IgnoreLayerCollision(12, 0, false);
  step(2, kFixed);
  EXPECT_EQ(journal.take(), (std::vector<std::string>{"zone.OnTriggerEnter(Ball)", "zone.OnTriggerStay(Ball)"}));
}

// A crate resting on the ground that is scaled, or given a new size, stands on its new shape.
TEST_F(WorldChangesTest, AResizedOrRescaledCrateStandsOnItsNewShape) {
  for (bool rescale : {true, false}) {
    SCOPED_TRACE(rescale ? "scale" : "size");
    start();
    ground();
    GameObject& crate = box(engine(), "Crate", {0, 0.5f, 0}, {1, 1, 1});
    Rigidbody& body = crate.AddComponent<Rigidbody>();
    step(50, kFixed);
    ASSERT_NEAR(body.position().y, 0.5f, 0.02f);
    if (rescale)
      crate.transform().localScale = {3, 3, 3};
    else
      crate.GetComponent<BoxCollider>()->size = {3, 3, 3};
    step(100, kFixed);
    EXPECT_NEAR(body.position().y, 1.5f, 0.05f);
  }
}

// A collider moved under another body belongs to that body from the next step.
TEST_F(WorldChangesTest, AColliderPutUnderAnotherBodyMovesWithIt) {
  ground();
  GameObject& first = engine().CreateObject("First");
  first.transform().localPosition = {-5, 3, 0};
  Rigidbody& firstBody = first.AddComponent<Rigidbody>();
  firstBody.useGravity = false;
  GameObject& part = box(engine(), "Part", {}, {1, 1, 1});
  part.transform().SetParent(&first.transform(), false);
  GameObject& second = engine().CreateObject("Second");
  second.transform().localPosition = {5, 3, 0};
  Rigidbody& secondBody = second.AddComponent<Rigidbody>();
  step(2, kFixed);
  EXPECT_EQ(part.GetComponent<BoxCollider>()->attachedRigidbody(), &firstBody);
  part.transform().SetParent(&second.transform(), false);
  step(150, kFixed);
  EXPECT_EQ(part.GetComponent<BoxCollider>()->attachedRigidbody(), &secondBody);
  EXPECT_NEAR(secondBody.position().y, 0.5f, 0.05f) << "it rests on the part it carries now";
  EXPECT_NEAR(firstBody.position().y, 3.0f, 1e-4f);
}

}  // namespace
}  // namespace ct::test
